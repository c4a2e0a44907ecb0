#pragma once
// One test database for the whole program, sessions on it, and helpers to drive modal windows.

#include "common/BaseDePrueba.h"
#include "data/bdaccessClass.h"
#include "shell/USession.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

BaseDePrueba &Base();
// A direct connection to the test database.
PIBD Conexion();
// Writes sesion.ini in a fresh folder; lineas are the [BD] keys beyond the connection ones.
QString EscribirSesionIni(QTemporaryDir &dir,
                          const QString &extra = QStringLiteral("KeepAlive=0\n"));
// A session on the test database, not logged in.
std::unique_ptr<TSession> NuevaSesion();
// A session logged in as the user (who must have the password given).
std::unique_ptr<TSession> SesionDe(const QString &usuario, const QString &password);
// Creates a user with a password (empty = none) and the profiles given.
void CrearUsuario(const QString &cod, const QString &nombre, const QString &password,
                  const QStringList &perfiles);
void CrearPerfil(const QString &id, const QList<int> &forms);

// Runs accion on the first visible top-level widget of type T once it shows (a modal window
// opened by the code under test).
template <class T> void AlMostrarse(std::function<void(T *)> accion, int intentos = 300)
{
    QTimer::singleShot(10, [accion, intentos] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                accion(t);
                return;
            }
        if (intentos > 0)
            AlMostrarse<T>(accion, intentos - 1);
    });
}
