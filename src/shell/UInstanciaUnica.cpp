#include "shell/UInstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace {

// A socket's path must fit sockaddr_un (108 bytes with its NUL).
constexpr int LARGO_MAXIMO_SOCKET = 100;

QString CarpetaPrivada()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(xdg);
    if (xdg.isEmpty() || !info.isDir() || !info.isWritable() || info.ownerId() != ::getuid())
        return QString();
    return xdg;
}

} // namespace

QString TInstanciaUnica::ClavePorDefecto(const QString &carpeta)
{
    const QByteArray canonica =
        QDir(carpeta.isEmpty() ? QDir::currentPath() : carpeta).canonicalPath().toUtf8();
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = QString::number(::getuid());
    return QStringLiteral("orbelia-%1-%2")
        .arg(usuario,
             QString::fromLatin1(
                 QCryptographicHash::hash(canonica, QCryptographicHash::Md5).toHex().left(12)));
}

TInstanciaUnica::TInstanciaUnica(QString clave, QString carpeta, QObject *padre)
    : QObject(padre), m_carpeta(carpeta.isEmpty() ? QDir::currentPath() : std::move(carpeta))
{
    m_clave = clave.isEmpty() ? ClavePorDefecto(m_carpeta) : std::move(clave);
    m_servidor.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_servidor, &QLocalServer::newConnection, this, &TInstanciaUnica::AlConectar);
}

TInstanciaUnica::~TInstanciaUnica()
{
    m_servidor.close();
}

QString TInstanciaUnica::CarpetaCandado() const
{
    const QFileInfo puesto(m_carpeta);
    if (puesto.isDir() && puesto.isWritable())
        return puesto.absoluteFilePath();
    return CarpetaPrivada();
}

QString TInstanciaUnica::RutaCandado() const
{
    const QString carpeta = CarpetaCandado();
    return carpeta.isEmpty() ? QString()
                             : QDir(carpeta).filePath(m_clave + QStringLiteral(".lock"));
}

QString TInstanciaUnica::RutaSocket() const
{
    // Beside the lock; in the private folder when that path is too long for a socket.
    for (const QString &carpeta : {CarpetaCandado(), CarpetaPrivada()}) {
        if (carpeta.isEmpty())
            continue;
        const QString ruta = QDir(carpeta).filePath(m_clave + QStringLiteral(".sock"));
        if (QFile::encodeName(ruta).size() <= LARGO_MAXIMO_SOCKET)
            return ruta;
    }
    return QString();
}

bool TInstanciaUnica::Tomar()
{
    const QString ruta = RutaCandado();
    m_lock = std::make_unique<QLockFile>(ruta);
    // Never stale by age: an instance may run for weeks.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(100))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString equipo, programa;
        if (m_lock->getLockInfo(&pid, &equipo, &programa))
            return false; // a lock that names its process, which still runs
        // Empty or unreadable. QLockFile removes it only when no process holds it open and
        // locked, so one being written right now stays; one this user cannot even open is
        // removed from the folder.
        const bool quitado =
            QFileInfo(ruta).isReadable() ? m_lock->removeStaleLockFile() : QFile::remove(ruta);
        if (quitado && m_lock->tryLock(100))
            return true;
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
    }
    m_resultado = SinCandado;
    m_error = m_lock->error() == QLockFile::PermissionError
                  ? QStringLiteral("no tiene permiso para escribir en la carpeta")
                  : QStringLiteral("error del sistema de archivos");
    m_lock.reset();
    return false;
}

bool TInstanciaUnica::Adquirir()
{
    m_resultado = SinCandado;
    m_error.clear();
    if (RutaCandado().isEmpty())
        return false;
    m_resultado = OtraSinRespuesta; // unless the lock is taken or cannot be made
    if (Tomar()) {
        m_resultado = Adquirida;
        // A socket left by an instance that ended without closing it belongs to nobody now.
        const QString socket = RutaSocket();
        if (!socket.isEmpty()) {
            QLocalServer::removeServer(socket);
            m_servidor.listen(socket);
        }
        return true;
    }
    if (m_resultado == SinCandado)
        return false;
    const QString socket = RutaSocket();
    if (socket.isEmpty())
        return false;
    QLocalSocket cliente;
    cliente.connectToServer(socket);
    if (cliente.waitForConnected(1000)) {
        cliente.write("activar\n");
        cliente.waitForBytesWritten(1000);
        cliente.disconnectFromServer();
        m_resultado = OtraActivada;
    }
    return false;
}

QString TInstanciaUnica::Motivo() const
{
    const QString carpeta = QDir::toNativeSeparators(m_carpeta);
    switch (m_resultado) {
    case Adquirida:
        return QString();
    case OtraActivada:
        return QStringLiteral("Orbelia ya está abierto en este puesto (carpeta %1): se muestra "
                              "esa ventana en lugar de abrir otra.")
            .arg(carpeta);
    case OtraSinRespuesta:
        return QStringLiteral("Orbelia ya está abierto en este puesto (carpeta %1), pero no "
                              "responde. Ciérrelo antes de volver a iniciarlo.")
            .arg(carpeta);
    case SinCandado:
        break;
    }
    const QString ruta = RutaCandado();
    if (ruta.isEmpty())
        return QStringLiteral("No se puede iniciar Orbelia: no se puede escribir en la carpeta "
                              "del puesto (%1).")
            .arg(carpeta);
    return QStringLiteral("No se puede iniciar Orbelia: no se pudo crear el archivo %1 (%2).")
        .arg(QDir::toNativeSeparators(ruta), m_error);
}

void TInstanciaUnica::AlConectar()
{
    while (QLocalSocket *s = m_servidor.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (m_ventana) {
            // Out of the minimized state only: a maximized window comes back maximized.
            m_ventana->setWindowState((m_ventana->windowState() & ~Qt::WindowMinimized) |
                                      Qt::WindowActive);
            m_ventana->show();
            m_ventana->raise();
            m_ventana->activateWindow();
        }
        emit Activada();
    }
}
