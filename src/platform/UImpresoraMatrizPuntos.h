#pragma once
// The dot-matrix printer that prints cheques on continuous forms, driven directly (no spooler):
// its status byte is read before opening it, ESC/P commands and the prepared text are written
// raw, byte for byte, and the device is closed again.
//
// "printer.ini" [Puerto] Puerto names the printer: a number is the legacy address of the
// parallel port's status register (889 = 0x379 is the first port, /dev/lp0; 633 = 0x279 is the
// second, /dev/lp1); a path (/dev/usb/lp0) names the device directly. The status byte comes from
// the Linux LPGETSTATUS request on the open device.
//
//   TImpresoraMatrizPuntos imp(TImpresoraMatrizPuntos::PuertoConfigurado("printer.ini"));
//   imp.Abrir();                    // raises EImpresoraMatrizPuntosApagada
//   imp.Escribir(textoCheque);      // bytes as prepared, no translation
//   imp.FijarLargoPagina(largo);
//   imp.Cerrar();                   // the destructor closes it too, on every path

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

ORBELIA_EXCEPCION(EImpresoraMatrizPuntos, Exception);
ORBELIA_EXCEPCION(EImpresoraMatrizPuntosApagada, EImpresoraMatrizPuntos);
ORBELIA_EXCEPCION(EImpresoraMatrizPuntosSinPapel, EImpresoraMatrizPuntos);
ORBELIA_EXCEPCION(EImpresoraMatrizPuntosOffLine, EImpresoraMatrizPuntos);

class TImpresoraMatrizPuntos
{
public:
    // Reads the status byte of the printer open as the file descriptor given.
    using TLectorEstado = std::function<uint8_t(int descriptor)>;

    static constexpr uint8_t EstadoApagada = 0x7F;
    static constexpr uint8_t BitNoOcupada = 0x80;
    static constexpr uint8_t BitSinPapel = 0x20;
    static constexpr uint8_t BitEnLinea = 0x10;
    static constexpr int PuertoPorDefecto = 889;

    // puerto: the value of [Puerto] Puerto (an address or a device path). Touches no hardware.
    explicit TImpresoraMatrizPuntos(const QString &puerto,
                                    TLectorEstado lector = &LeerEstadoDispositivo);
    explicit TImpresoraMatrizPuntos(int puerto);
    ~TImpresoraMatrizPuntos(); // closes the device if still open
    TImpresoraMatrizPuntos(const TImpresoraMatrizPuntos &) = delete;
    TImpresoraMatrizPuntos &operator=(const TImpresoraMatrizPuntos &) = delete;

    // Reads the status; 0x7F refuses ("Impresora apagada o desconectada") and nothing is
    // written. Otherwise sends ESC @ (initialise printer).
    void Abrir();
    // Checks the status (power, paper, on line), then writes the bytes as they are.
    void Escribir(const QByteArray &bytes);
    // ESC C n: the page length in lines.
    void FijarLargoPagina(uint8_t lineas);
    void Cerrar();

    bool Abierta() const { return m_fd >= 0; }
    uint8_t Estado() const { return m_estado; }
    int Puerto() const { return m_puerto; } // the legacy address; 0 when a path was given
    const QString &Dispositivo() const { return m_dispositivo; }
    uint8_t LargoPagina() const { return m_largoPagina; }

    // [Puerto] Puerto of the printer.ini given; "889" when the file or the key is missing.
    static QString PuertoConfigurado(const QString &rutaPrinterIni);
    // The device of a legacy status-register address; empty when the address is unknown.
    static QString DispositivoDePuerto(int direccion);
    // LPGETSTATUS on the device.
    static uint8_t LeerEstadoDispositivo(int descriptor);

private:
    uint8_t LeerEstado();
    void Enviar(const QByteArray &bytes);

    QString m_dispositivo;
    int m_puerto = 0;
    TLectorEstado m_lector;
    int m_fd = -1;
    uint8_t m_estado = 0;
    uint8_t m_largoPagina = 0;
};
