#include "shell/UInstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

QString TInstanciaUnica::ClavePorDefecto()
{
    const QByteArray carpeta = QDir::current().canonicalPath().toUtf8();
    return QStringLiteral("orbelia-%1-%2")
        .arg(qEnvironmentVariable("USER"),
             QString::fromLatin1(
                 QCryptographicHash::hash(carpeta, QCryptographicHash::Md5).toHex().left(12)));
}

TInstanciaUnica::TInstanciaUnica(QString clave, QObject *padre)
    : QObject(padre), m_clave(clave.isEmpty() ? ClavePorDefecto() : std::move(clave))
{
    connect(&m_servidor, &QLocalServer::newConnection, this, &TInstanciaUnica::AlConectar);
}

TInstanciaUnica::~TInstanciaUnica()
{
    m_servidor.close();
}

bool TInstanciaUnica::Adquirir()
{
    m_lock = std::make_unique<QLockFile>(
        QDir(QDir::tempPath()).filePath(m_clave + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(100)) {
        QLocalServer::removeServer(m_clave);
        m_servidor.listen(m_clave);
        return true;
    }
    m_lock.reset();
    QLocalSocket socket;
    socket.connectToServer(m_clave);
    if (socket.waitForConnected(1000)) {
        socket.write("activar\n");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    return false;
}

void TInstanciaUnica::AlConectar()
{
    while (QLocalSocket *s = m_servidor.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (m_ventana) {
            if (m_ventana->isMinimized())
                m_ventana->showNormal();
            m_ventana->show();
            m_ventana->raise();
            m_ventana->activateWindow();
        }
        emit Activada();
    }
}
