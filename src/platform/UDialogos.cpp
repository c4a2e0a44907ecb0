/*
 * Keeps the installed IDialogos in an atomic pointer and sends every free function through it. A
 * call made off the application's thread is moved onto that thread. Instalar swaps the pointer and
 * returns the old one, so a caller can put it back afterwards. Any call made while nothing is
 * installed raises std::logic_error.
 */
#include "platform/UDialogos.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace Dialogos {

namespace {

// Atomic so that Instalar, Actual and calls from worker threads can read and swap it without a
// lock; the object pointed to is not owned here.
std::atomic<IDialogos *> g_actual{nullptr};

IDialogos &Impl()
{
    IDialogos *d = g_actual.load();
    if (!d)
        throw std::logic_error("No hay una implementación de diálogos instalada");
    return *d;
}

// Runs f on the user-interface thread and waits for its result when called from a worker.
template <class F> auto EnHiloPrincipal(F f) -> decltype(f())
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no QCoreApplication, or when already on its thread, f runs directly, which also avoids
    // a blocking queued call to the caller's own thread.
    if (!app || QThread::currentThread() == app->thread())
        return f();
    // The result type must be default-constructible, since the lambda assigns it by reference.
    // BlockingQueuedConnection makes the worker wait until the main thread has run f, so those
    // references stay valid.
    decltype(f()) resultado{};
    QMetaObject::invokeMethod(
        app, [&] { resultado = f(); }, Qt::BlockingQueuedConnection);
    return resultado;
}

} // namespace

QStringList IDialogos::AbrirArchivos(const QString &titulo, const QString &carpeta,
                                     const QString &filtro)
{
    const QString archivo = AbrirArchivo(titulo, carpeta, filtro);
    // Default for implementations that pick only one file: a cancelled AbrirArchivo (empty path)
    // gives an empty list, any other path a list of one.
    return archivo.isEmpty() ? QStringList() : QStringList{archivo};
}

IDialogos *Instalar(IDialogos *dialogos)
{
    return g_actual.exchange(dialogos);
}

IDialogos *Actual()
{
    return g_actual.load();
}

Respuesta Mensaje(const QString &texto, const QString &titulo, Icono icono, Botones botones)
{
    return EnHiloPrincipal([&] { return Impl().Mensaje(texto, titulo, icono, botones); });
}

QString AbrirArchivo(const QString &titulo, const QString &carpeta, const QString &filtro)
{
    return EnHiloPrincipal([&] { return Impl().AbrirArchivo(titulo, carpeta, filtro); });
}

QStringList AbrirArchivos(const QString &titulo, const QString &carpeta, const QString &filtro)
{
    return EnHiloPrincipal([&] { return Impl().AbrirArchivos(titulo, carpeta, filtro); });
}

QString GuardarArchivo(const QString &titulo, const QString &carpeta, const QString &filtro,
                       const QString &nombre)
{
    return EnHiloPrincipal([&] { return Impl().GuardarArchivo(titulo, carpeta, filtro, nombre); });
}

QString ElegirCarpeta(const QString &titulo, const QString &carpeta)
{
    return EnHiloPrincipal([&] { return Impl().ElegirCarpeta(titulo, carpeta); });
}

std::optional<QString> PedirTexto(const QString &titulo, const QString &etiqueta,
                                  const QString &inicial)
{
    return EnHiloPrincipal([&] { return Impl().PedirTexto(titulo, etiqueta, inicial); });
}

} // namespace Dialogos
