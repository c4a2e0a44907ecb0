/*
 * Answers the dialog interface from queues the test fills beforehand, each call taking at most one
 * entry from the front. Every message box is recorded so tests can inspect it through mensajes,
 * Textos() or Ultimo(). One shared instance comes from Guion(), and Limpiar() empties the record
 * and every queue between tests.
 */
#include "common/DialogosGuionados.h"

using namespace Dialogos;

Respuesta DialogosGuionados::Mensaje(const QString &texto, const QString &titulo, Icono icono,
                                     Botones botones)
{
    // The message is recorded before answering, so it appears in mensajes even when the default
    // answer is used.
    mensajes.push_back({texto, titulo, icono, botones});
    if (!respuestas.empty()) {
        const Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    // With nothing queued, Ok and OkCancelar boxes get Ok and every other button set gets No.
    return (botones == Botones::Ok || botones == Botones::OkCancelar) ? Respuesta::Ok
                                                                      : Respuesta::No;
}

// The open, save and folder choosers all take from archivos through this helper; an empty queue
// gives an empty string.
static QString Siguiente(std::deque<QString> &cola)
{
    if (cola.empty())
        return QString();
    QString s = cola.front();
    cola.pop_front();
    return s;
}

QString DialogosGuionados::AbrirArchivo(const QString &, const QString &, const QString &)
{
    return Siguiente(archivos);
}

QStringList DialogosGuionados::AbrirArchivos(const QString &titulo, const QString &carpeta,
                                             const QString &filtro)
{
    if (listasArchivos.empty())
        return IDialogos::AbrirArchivos(titulo, carpeta, filtro);
    QStringList l = listasArchivos.front();
    listasArchivos.pop_front();
    return l;
}

QString DialogosGuionados::GuardarArchivo(const QString &, const QString &, const QString &,
                                          const QString &)
{
    return Siguiente(archivos);
}

QString DialogosGuionados::ElegirCarpeta(const QString &, const QString &)
{
    return Siguiente(archivos);
}

std::optional<QString> DialogosGuionados::PedirTexto(const QString &, const QString &,
                                                     const QString &)
{
    // An empty queue gives nullopt, the same as a queued nullopt entry.
    if (textos.empty())
        return std::nullopt;
    auto t = textos.front();
    textos.pop_front();
    return t;
}

void DialogosGuionados::Limpiar()
{
    mensajes.clear();
    respuestas.clear();
    archivos.clear();
    listasArchivos.clear();
    textos.clear();
}

QStringList DialogosGuionados::Textos() const
{
    QStringList l;
    for (const auto &m : mensajes)
        l << m.texto;
    return l;
}

DialogosGuionados &Guion()
{
    // A function-local static, built on first use and kept for the whole run.
    static DialogosGuionados g;
    return g;
}
