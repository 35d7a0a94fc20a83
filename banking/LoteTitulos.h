#pragma once
// What a slip batch holds and how its slips and lines are handed along: the
// owning list of slips, the batch's file properties, and the callbacks by
// which remittance writers and return readers stream lines and slips. Below
// both the batch (banking/batch) and the CNAB layouts (banking/cnab), which
// fill and read a batch's data without its file work.
#include "banking/DataHora.h"
#include "banking/Enumeracoes.h"
#include "banking/SlipErrors.h"
#include "banking/Titulo.h"
#include "banking/TitulosGuardados.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kolva::banking {

// A return reader hands each slip to this as it finishes the slip's lines.
// The slip is the reader's working object: valid only during the call, it
// changes for the next slip (copy it with Assign to keep it).
using AoTituloLido = std::function<void(const TslTitulo &)>;

// A remittance writer hands each line to this as soon as it is built; the
// batch encodes it into the file at once, so the file is never held whole.
using LinhaRemessa = std::function<void(const QString &)>;

// Hands every slip of a batch that is not kept in a list, in order, to the
// function it is given; the function takes each slip over.
using PercorrerTitulos = std::function<void(const std::function<void(std::unique_ptr<TslTitulo>)> &)>;

// An owning list of slips, indexed from 0. Each slip stands in at most one
// place of the list; the list frees a slip when it is removed, replaced,
// cleared or when the list goes. A slip appended by AddGuardado is kept
// compact and made the first time it is asked for; so reading the list makes
// slips, and one list is not read from two threads at once.
class TslTituloList {
public:
    TslTituloList() = default;
    TslTituloList(const TslTituloList &) = delete;
    TslTituloList &operator=(const TslTituloList &) = delete;

    int Count() const { return int(m_itens.size()); }
    bool isEmpty() const { return m_itens.empty(); }

    // Appends a new slip holding a copy of ATitulo (TslTitulo::Assign); the
    // caller keeps ATitulo. Returns the new index.
    int Add(const TslTitulo &ATitulo)
    {
        auto novo = std::make_unique<TslTitulo>();
        novo->Assign(ATitulo);
        m_presentes.insert(novo.get());
        m_itens.push_back(Lugar{std::move(novo)});
        return Count() - 1;
    }

    // The same as Add, the copy kept compact (TitulosGuardados) until the
    // slip is first asked for: for lists of many slips read from a file.
    int AddGuardado(const TslTitulo &ATitulo)
    {
        const qsizetype guardado = m_guardados.guardar(ATitulo);
        m_itens.push_back(Lugar{nullptr, guardado});
        return Count() - 1;
    }

    // Puts ATitulo itself at Index (0..Count); the list takes it over.
    void Insert(int Index, std::unique_ptr<TslTitulo> ATitulo)
    {
        verificarNovo(ATitulo.get());
        if (Index < 0 || Index > Count())
            throw ErroCobranca(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
        ATitulo->setParent(nullptr);
        m_presentes.insert(ATitulo.get());
        m_itens.insert(m_itens.begin() + Index, Lugar{std::move(ATitulo)});
    }

    // Puts ATitulo itself at Index; the slip that stood there is freed.
    void SetItem(int Index, std::unique_ptr<TslTitulo> ATitulo)
    {
        verificarIndice(Index);
        verificarNovo(ATitulo.get());
        ATitulo->setParent(nullptr);
        m_presentes.erase(m_itens[size_t(Index)].titulo.get());
        m_presentes.insert(ATitulo.get());
        m_itens[size_t(Index)] = Lugar{std::move(ATitulo)};
    }

    TslTitulo &GetItem(int Index) const
    {
        verificarIndice(Index);
        Lugar &lugar = m_itens[size_t(Index)];
        if (!lugar.titulo) {
            lugar.titulo = m_guardados.construir(lugar.guardado);
            m_presentes.insert(lugar.titulo.get());
        }
        return *lugar.titulo;
    }
    TslTitulo &operator[](int Index) const { return GetItem(Index); }

    // Index of that very object, or -1.
    int IndexOf(const TslTitulo *ATitulo) const
    {
        if (!m_presentes.contains(ATitulo))
            return -1;
        for (size_t i = 0; i < m_itens.size(); ++i)
            if (m_itens[i].titulo.get() == ATitulo)
                return int(i);
        return -1;
    }

    // Removes and frees that object; its former index, or -1.
    int Remove(const TslTitulo *ATitulo)
    {
        const int i = IndexOf(ATitulo);
        if (i >= 0) {
            m_presentes.erase(ATitulo);
            m_itens.erase(m_itens.begin() + i);
        }
        return i;
    }

    void Clear()
    {
        m_presentes.clear();
        m_itens.clear();
        m_guardados.limpar();
    }

    // First index from AStartAt on whose slip is exactly of class T (AExact)
    // or of T or a class derived from it; -1 when none.
    template <class T>
    int FindInstanceOf(bool AExact, int AStartAt = 0) const
    {
        for (int i = std::max(AStartAt, 0); i < Count(); ++i) {
            const TslTitulo *t = m_itens[size_t(i)].titulo.get();
            if (!t) {  // kept compact: a TslTitulo itself
                if (AExact ? typeid(TslTitulo) == typeid(T) : std::is_base_of_v<T, TslTitulo>)
                    return i;
            } else if (AExact ? typeid(*t) == typeid(T) : dynamic_cast<const T *>(t) != nullptr) {
                return i;
            }
        }
        return -1;
    }

private:
    void verificarIndice(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw ErroCobranca(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
    }
    void verificarNovo(const TslTitulo *t) const
    {
        if (!t)
            throw ErroCobranca(QStringLiteral("Título nulo não pode entrar na lista"));
        if (m_presentes.contains(t))
            throw ErroCobranca(QStringLiteral("O título já está na lista"));
    }

    // A slip made, or the index of one kept compact in m_guardados.
    struct Lugar {
        std::unique_ptr<TslTitulo> titulo;
        qsizetype guardado = -1;
    };

    mutable std::vector<Lugar> m_itens;
    // The slips made in m_itens, so that the check of a new slip does not scan the list.
    mutable std::unordered_set<const TslTitulo *> m_presentes;
    TitulosGuardados m_guardados;
};

// The data of a batch: its file's properties and its slips.
struct DadosCobranca {
    DadosCobranca() = default;
    DadosCobranca(const DadosCobranca &) = delete;
    DadosCobranca &operator=(const DadosCobranca &) = delete;

    QString NomeArquivo;
    int NumeroArquivo = 0;
    DataHora DataArquivo;
    TLayoutArquivo LayoutArquivo = TLayoutArquivo::laCNAB400;
    TTipoMovimento TipoMovimento = TTipoMovimento::tmRetorno;
    TslTituloList Titulos;
};

} // namespace kolva::banking
