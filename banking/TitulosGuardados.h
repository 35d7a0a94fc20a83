#pragma once
// Slips kept compact: of each, only the fields Assign copies that differ from
// a new slip's, a text that the slip before also had in that field kept once
// for both. A return of 100,000 details kept as slip objects takes some
// 350 MB, most of it empty fields; kept here it takes a few tens, and a slip
// object is made only for the slips asked for.
#include "banking/Titulo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace kolva::banking {

class TitulosGuardados {
public:
    // Keeps what Assign would copy of `titulo`; its index, from 0.
    qsizetype guardar(const TslTitulo &titulo);
    // A new slip equal to one made new and given the kept fields by Assign.
    std::unique_ptr<TslTitulo> construir(qsizetype indice) const;
    qsizetype size() const { return qsizetype(m_registros.size()); }
    void limpar();

    // The most fields a slip may have for Assign.
    static constexpr int kMaximoCampos = 192;

private:
    // An array that only grows, in blocks that never move: growing copies
    // nothing and touches no memory twice.
    template <class T>
    class Blocos {
    public:
        static constexpr size_t kPorBloco = 8192;
        size_t size() const { return m_tamanho; }
        void push_back(const T &valor)
        {
            if (m_tamanho == m_blocos.size() * kPorBloco)
                m_blocos.push_back(std::make_unique_for_overwrite<T[]>(kPorBloco));
            m_blocos.back()[m_tamanho % kPorBloco] = valor;
            ++m_tamanho;
        }
        const T &operator[](size_t i) const { return m_blocos[i / kPorBloco][i % kPorBloco]; }

    private:
        std::vector<std::unique_ptr<T[]>> m_blocos;
        size_t m_tamanho = 0;
    };

    struct Registro {
        size_t textos;   // first of its entries in m_indicesTextos
        size_t numeros;  // first of its entries in m_numeros
        size_t listas;   // first of its entries in m_listas
        std::array<quint64, kMaximoCampos / 64> presentes;  // the fields that differ from a new slip's
    };

    // A text kept: its characters in a block of m_caracteres; a null text
    // has no characters and tamanho -1.
    struct Texto {
        const char16_t *dados;
        qsizetype tamanho;
    };
    // The text kept last for a field, so that the next slip with the same
    // text in that field names it instead of keeping it again.
    struct Ultimo {
        qint64 indice = -1;  // in m_textos
        QString valor;
    };

    const QString &feito(quint32 indice) const;
    Texto guardarTexto(const QString &texto);

    Blocos<Registro> m_registros;
    Blocos<quint32> m_indicesTextos;  // per record, the index in m_textos of each text kept
    Blocos<Texto> m_textos;
    std::vector<std::unique_ptr<char16_t[]>> m_caracteres;
    char16_t *m_livres = nullptr;     // the room left in the last block of m_caracteres
    qsizetype m_quantosLivres = 0;
    Blocos<quint64> m_numeros;        // plain fields (numbers, dates, amounts, codes) as their bytes
    std::vector<QStringList> m_listas;
    std::vector<Ultimo> m_ultimos;         // per field
    // Per kept text, the text made the first time a slip is built with it and
    // shared by every slip built after (null until then).
    mutable std::vector<QString> m_feitos;
};

} // namespace kolva::banking
