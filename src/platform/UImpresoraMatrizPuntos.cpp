#include "platform/UImpresoraMatrizPuntos.h"

#include "platform/UIni.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QString ErrorDelSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

} // namespace

TImpresoraMatrizPuntos::TImpresoraMatrizPuntos(const QString &puerto, TLectorEstado lector)
    : m_lector(std::move(lector))
{
    bool esNumero = false;
    const int direccion = puerto.trimmed().toInt(&esNumero, 0);
    if (esNumero) {
        m_puerto = direccion;
        m_dispositivo = DispositivoDePuerto(direccion);
    } else {
        m_dispositivo = puerto.trimmed();
    }
}

TImpresoraMatrizPuntos::TImpresoraMatrizPuntos(int puerto)
    : TImpresoraMatrizPuntos(QString::number(puerto))
{
}

TImpresoraMatrizPuntos::~TImpresoraMatrizPuntos()
{
    // Linux lp devices are exclusive: a run that ended in an error must not keep it.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TImpresoraMatrizPuntos::PuertoConfigurado(const QString &rutaPrinterIni)
{
    const QString valor =
        TIniFile(rutaPrinterIni).ReadString(QStringLiteral("Puerto"), QStringLiteral("Puerto"));
    return valor.isEmpty() ? QString::number(PuertoPorDefecto) : valor;
}

QString TImpresoraMatrizPuntos::DispositivoDePuerto(int direccion)
{
    switch (direccion) {
    case 0x379:
        return QStringLiteral("/dev/lp0");
    case 0x279:
        return QStringLiteral("/dev/lp1");
    default:
        return QString();
    }
}

uint8_t TImpresoraMatrizPuntos::LeerEstadoDispositivo(int descriptor)
{
    int estado = 0;
    if (::ioctl(descriptor, LPGETSTATUS, &estado) != 0)
        throw EEntradaSalida(ConContexto(
            QStringLiteral("No se pudo leer el estado de la impresora"), ErrorDelSistema(errno)));
    return static_cast<uint8_t>(estado);
}

uint8_t TImpresoraMatrizPuntos::LeerEstado()
{
    m_estado = m_lector(m_fd);
    return m_estado;
}

void TImpresoraMatrizPuntos::Abrir()
{
    if (m_fd >= 0)
        Cerrar();
    if (m_dispositivo.isEmpty())
        throw EImpresoraMatrizPuntos(
            QStringLiteral("Puerto de impresora desconocido: %1").arg(m_puerto));
    // O_NONBLOCK only for the open: the lp driver then lets the status be read even when the
    // printer is off line or out of paper; the writes block as usual.
    const QByteArray ruta = QFile::encodeName(m_dispositivo);
    const int fd = ::open(ruta.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw EEntradaSalida(
            ConContexto(QStringLiteral("No se pudo abrir la impresora %1").arg(m_dispositivo),
                        ErrorDelSistema(errno)));
    m_fd = fd;
    try {
        const int banderas = ::fcntl(m_fd, F_GETFL);
        if (banderas < 0 || ::fcntl(m_fd, F_SETFL, banderas & ~O_NONBLOCK) < 0)
            throw EEntradaSalida(
                ConContexto(QStringLiteral("No se pudo abrir la impresora %1").arg(m_dispositivo),
                            ErrorDelSistema(errno)));
        if (LeerEstado() == EstadoApagada)
            throw EImpresoraMatrizPuntosApagada(QStringLiteral("Impresora apagada o desconectada"));
        Enviar(QByteArray("\x1B\x40", 2));
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
}

void TImpresoraMatrizPuntos::Escribir(const QByteArray &bytes)
{
    // The status is polled before each write of text: a printer that went off, ran out of
    // paper or left the line stops the run before more of it is lost.
    if (m_fd < 0)
        throw EImpresoraMatrizPuntos(QStringLiteral("La impresora no está abierta"));
    const uint8_t estado = LeerEstado();
    if (estado == EstadoApagada)
        throw EImpresoraMatrizPuntosApagada(QStringLiteral("Impresora apagada o desconectada"));
    if (estado & BitSinPapel)
        throw EImpresoraMatrizPuntosSinPapel(QStringLiteral("Impresora sin papel"));
    if (!(estado & BitEnLinea))
        throw EImpresoraMatrizPuntosOffLine(QStringLiteral("Impresora fuera de línea"));
    Enviar(bytes);
}

void TImpresoraMatrizPuntos::FijarLargoPagina(uint8_t lineas)
{
    m_largoPagina = lineas;
    QByteArray comando("\x1B\x43", 2);
    comando.append(static_cast<char>(lineas));
    Enviar(comando);
}

void TImpresoraMatrizPuntos::Enviar(const QByteArray &bytes)
{
    if (m_fd < 0)
        throw EImpresoraMatrizPuntos(QStringLiteral("La impresora no está abierta"));
    // write(2) keeps no buffer of its own: each call hands its bytes to the driver before it
    // returns, which is the flush after every write.
    const char *p = bytes.constData();
    qsizetype quedan = bytes.size();
    while (quedan > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(quedan));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EEntradaSalida(ConContexto(
                QStringLiteral("No se pudo escribir en la impresora %1").arg(m_dispositivo),
                ErrorDelSistema(errno)));
        }
        p += n;
        quedan -= n;
    }
}

void TImpresoraMatrizPuntos::Cerrar()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw EEntradaSalida(
            ConContexto(QStringLiteral("No se pudo cerrar la impresora %1").arg(m_dispositivo),
                        ErrorDelSistema(errno)));
}
