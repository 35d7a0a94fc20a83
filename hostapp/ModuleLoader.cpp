/*
 * Loads the export library, checks its table against its real symbols and hands out addresses from
 * it. The constructor does all the checking, so an object that exists has a verified table and
 * both DBSync and LibExit set. Lookups by name then go through that table, while hostEntryPoint
 * asks the dynamic loader directly. Addresses given out are valid only while the object lives,
 * because the destructor closes the library.
 */
#include "hostapp/ModuleLoader.h"

#include "platform/rtl/VisibleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace kolva::hostapp {

namespace {

// Why the library at `path` cannot be loaded, in words a person reads (the
// loader's own text is English and speaks of ELF headers).
QString whyNotLoaded(const QString &path, const QString &loaderText)
{
    // The file itself is examined first, from missing to unreadable; the loader's text decides
    // only when the file looks usable. A null text matches neither search and falls through to the
    // last answer.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("o arquivo não existe");
    if (!info.isFile())
        return info.isDir() ? QStringLiteral("é uma pasta, não um arquivo") : QStringLiteral("não é um arquivo comum");
    if (!info.isReadable())
        return QStringLiteral("sem permissão de leitura");
    if (loaderText.contains(QLatin1String("undefined symbol")) || loaderText.contains(QLatin1String("version")))
        return QStringLiteral("a biblioteca é de outra versão do programa");
    return QStringLiteral("o arquivo não é uma biblioteca que este computador carregue (libkolvaexp.so)");
}

} // namespace

QString ModuleLoader::defaultPath()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
    // The first existing candidate wins: with the program in /opt/k/bin, /opt/k/lib/libkolvaexp.so
    // is preferred to /opt/k/bin/libkolvaexp.so.
    for (const QString &candidate : {QStringLiteral("../lib/libkolvaexp.so"), QStringLiteral("libkolvaexp.so")}) {
        const QString path = exeDir.filePath(candidate);
        if (QFile::exists(path))
            return QDir::cleanPath(path);
    }
    return QStringLiteral("libkolvaexp.so");
}

ModuleLoader::ModuleLoader(const QString &path, const QString &option)
{
    // A device or a folder is never handed to the loader (/dev/zero would be read).
    const QFileInfo info(path);
    // RTLD_NOW resolves every function at load, so a missing symbol fails here and not in the
    // middle of a later call. RTLD_LOCAL keeps the module's symbols out of the lookups of
    // libraries loaded afterwards.
    if (info.exists() && info.isFile())
        m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror() describes this dlopen only if one was tried; for a missing or non-regular file
        // the text stays null.
        const char *loaderText = info.exists() && info.isFile() ? dlerror() : nullptr;
        const QString named = option.isEmpty() ? QStringLiteral("o módulo %1").arg(rtl::visibleText(path, 200))
                                               : QStringLiteral("o módulo indicado em %1, %2")
                                                     .arg(option, rtl::visibleText(path, 200));
        throw std::runtime_error(QStringLiteral("Não foi possível carregar %1: %2.")
                                     .arg(named, whyNotLoaded(path, QString::fromLocal8Bit(loaderText)))
                                     .toStdString());
    }
    auto table = reinterpret_cast<ExportTableProc>(dlsym(m_handle, "kolva_export_table"));
    if (!table) {
        // A constructor that throws gets no destructor call, so each failure after the load closes
        // the handle itself.
        dlclose(m_handle);
        throw std::runtime_error("O módulo não exporta a tabela de exportações.");
    }
    m_table = table(&m_count);
    for (int i = 0; i < m_count; ++i) {
        if (dlsym(m_handle, m_table[i].name) != m_table[i].address) {
            // Copied before dlclose, since the name's characters belong to the library being
            // unloaded.
            const QString name = QString::fromLatin1(m_table[i].name);
            dlclose(m_handle);
            throw std::runtime_error(QStringLiteral("A exportação %1 não confere com a tabela do módulo.")
                                         .arg(name).toStdString());
        }
    }
    // Looked up only after the loop above has matched every table entry with its symbol.
    DBSync = reinterpret_cast<DBSyncProc>(exportByName("DBSync"));
    LibExit = reinterpret_cast<LibExitProc>(exportByName("LibExit"));
    if (!DBSync || !LibExit) {
        dlclose(m_handle);
        throw std::runtime_error("O módulo não exporta DBSync e LibExit.");
    }
}

ModuleLoader::~ModuleLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

void *ModuleLoader::exportByName(const char *name) const
{
    for (int i = 0; i < m_count; ++i)
        if (std::strcmp(m_table[i].name, name) == 0)
            return m_table[i].address;
    return nullptr;
}

void *ModuleLoader::hostEntryPoint(const char *name) const
{
    // These names are not in the table, so a missing one surfaces here, when a verb asks for it,
    // and not at load.
    void *address = dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(QStringLiteral("O módulo carregado não tem a entrada %1 deste programa: "
                                                "use o módulo da mesma versão do kolva-host.")
                                     .arg(QString::fromLatin1(name)).toStdString());
    return address;
}

} // namespace kolva::hostapp
