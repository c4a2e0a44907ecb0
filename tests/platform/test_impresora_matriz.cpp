// The cheque printer driven raw: the byte stream, its refusals and the device always closed.
#include "platform/UImpresoraMatrizPuntos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr uint8_t Lista = 0x80 | 0x10; // not busy, on line, with paper

// The bytes of a literal, NULs included.
template <size_t N> QByteArray B(const char (&s)[N])
{
    // N counts the literal's terminating NUL, so N - 1 keeps every byte before it, embedded NULs
    // included, which a plain char-pointer constructor would cut off.
    return QByteArray(s, N - 1);
}

QByteArray Leer(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Whether this process still holds a descriptor open on the file.
bool AbiertoPorEsteProceso(const QString &ruta)
{
    // Targets under /proc/self/fd are absolute resolved paths, so the file's own path is resolved
    // the same way before comparing.
    const QString destino = QFileInfo(ruta).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == destino)
            return true;
    return false;
}

// A device that is a plain file, with the status bytes the printer will report in turn (the
// last one repeats).
struct Dispositivo
{
    QTemporaryDir dir;
    // Depends on dir being declared first, since members are initialised in declaration order.
    QString ruta = dir.filePath(QStringLiteral("lp0"));
    std::deque<uint8_t> estados{Lista};
    int lecturas = 0;

    // Creates the empty device file so that Abrir finds a path it can open.
    Dispositivo() { QFile(ruta).open(QIODevice::WriteOnly); }
    TImpresoraMatrizPuntos::TLectorEstado Lector()
    {
        // Captures this, so the Dispositivo must outlive the printer that holds the reader.
        return [this](int fd) {
            EXPECT_GE(fd, 0) << "el estado se lee con el dispositivo abierto";
            ++lecturas;
            const uint8_t e = estados.front();
            // With estados {Lista, 0x7F}, the first read returns Lista and every later read
            // returns 0x7F.
            if (estados.size() > 1)
                estados.pop_front();
            return e;
        };
    }
};

} // namespace

// Every expected stream starts with the two bytes that Abrir writes, as the case with no steps
// shows; hex dumps are compared so that a mismatch reads byte by byte.
TEST(ImpresoraMatrizPuntos, FlujoDeBytesDeUnaTirada)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(TImpresoraMatrizPuntos &)> pasos;
        QByteArray esperado;
    };
    const std::vector<Caso> casos = {
        {"tirada de dos cheques",
         [](TImpresoraMatrizPuntos &p) {
             p.Escribir(B("\x1B\x4A\x10PAGUESE\r\n"));
             p.Escribir(B("\xA5\x00\xFF\x0C"));
             // 36 is 0x24, the last byte of the expected stream.
             p.FijarLargoPagina(36);
         },
         B("\x1B\x40"
           "\x1B\x4A\x10PAGUESE\r\n"
           "\xA5\x00\xFF\x0C"
           "\x1B\x43\x24")},
        {"texto vacío no escribe nada",
         [](TImpresoraMatrizPuntos &p) {
             p.Escribir(QByteArray());
             // 66 is 0x42; the empty write before it adds no bytes.
             p.FijarLargoPagina(66);
         },
         B("\x1B\x40\x1B\x43\x42")},
        {"largo de página cero", [](TImpresoraMatrizPuntos &p) { p.FijarLargoPagina(0); },
         B("\x1B\x40\x1B\x43\x00")},
        {"sólo abrir y cerrar", [](TImpresoraMatrizPuntos &) {}, B("\x1B\x40")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Dispositivo d;
        TImpresoraMatrizPuntos imp(d.ruta, d.Lector());
        imp.Abrir();
        c.pasos(imp);
        imp.Cerrar();
        EXPECT_FALSE(imp.Abierta());
        EXPECT_EQ(Leer(d.ruta).toHex(' '), c.esperado.toHex(' '));
        // Cerrar must release the descriptor, not only clear the Abierta flag.
        EXPECT_FALSE(AbiertoPorEsteProceso(d.ruta));
    }
}

TEST(ImpresoraMatrizPuntos, RechazosPorEstado)
{
    // Abrir refuses only a status of exactly 0x7F; the text writes check paper and line too.
    struct Caso
    {
        std::deque<uint8_t> estados; // at Abrir, then at Escribir
        QString mensaje;
        QByteArray escrito;
        std::function<bool(const EImpresoraMatrizPuntos &)> esDeClase;
    };
    const auto apagada = [](const EImpresoraMatrizPuntos &e) {
        return dynamic_cast<const EImpresoraMatrizPuntosApagada *>(&e) != nullptr;
    };
    const auto sinPapel = [](const EImpresoraMatrizPuntos &e) {
        return dynamic_cast<const EImpresoraMatrizPuntosSinPapel *>(&e) != nullptr;
    };
    const auto offLine = [](const EImpresoraMatrizPuntos &e) {
        return dynamic_cast<const EImpresoraMatrizPuntosOffLine *>(&e) != nullptr;
    };
    const std::vector<Caso> casos = {
        {{0x7F}, "Impresora apagada o desconectada", {}, apagada},
        {{Lista, 0x7F}, "Impresora apagada o desconectada", "\x1B\x40", apagada},
        {{Lista, 0x80 | 0x20 | 0x10}, "Impresora sin papel", "\x1B\x40", sinPapel},
        {{Lista, 0x80}, "Impresora fuera de línea", "\x1B\x40", offLine},
        // Paper-out bits at Abrir do not stop it; the write that follows refuses.
        {{0x80 | 0x20 | 0x10}, "Impresora sin papel", "\x1B\x40", sinPapel},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        Dispositivo d;
        d.estados = c.estados;
        try {
            // Declared inside the try so that its destructor runs during unwinding, before the
            // checks at 694 and 695.
            TImpresoraMatrizPuntos imp(d.ruta, d.Lector());
            imp.Abrir();
            imp.Escribir("CHEQUE");
            ADD_FAILURE() << "debía rechazar";
        } catch (const EImpresoraMatrizPuntos &e) {
            EXPECT_EQ(e.Mensaje(), c.mensaje);
            EXPECT_TRUE(c.esDeClase(e));
        }
        EXPECT_EQ(Leer(d.ruta), c.escrito) << "nada se escribe tras el rechazo";
        EXPECT_FALSE(AbiertoPorEsteProceso(d.ruta)) << "el dispositivo queda cerrado";
    }
}

TEST(ImpresoraMatrizPuntos, ElDestructorCierraElDispositivoAunqueNoSeLlameACerrar)
{
    Dispositivo d;
    {
        TImpresoraMatrizPuntos imp(d.ruta, d.Lector());
        imp.Abrir();
        EXPECT_TRUE(AbiertoPorEsteProceso(d.ruta));
        imp.Escribir("x");
    }
    EXPECT_FALSE(AbiertoPorEsteProceso(d.ruta));
    // The prefix from Abrir followed by the single byte written.
    EXPECT_EQ(Leer(d.ruta), QByteArray("\x1B\x40x"));
}

TEST(ImpresoraMatrizPuntos, DispositivoQueNoSePuedeAbrir)
{
    QTemporaryDir dir;
    // A FIFO with nobody reading it behaves as a printer that is not there.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A FIFO with no reader makes Abrir fail the same way a missing path does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int lecturas = 0;
    const auto lector = [&](int) {
        ++lecturas;
        return Lista;
    };
    for (const QString &ruta : {dir.filePath(QStringLiteral("no-existe")), fifo}) {
        SCOPED_TRACE(ruta.toStdString());
        TImpresoraMatrizPuntos imp(ruta, lector);
        try {
            imp.Abrir();
            ADD_FAILURE() << "debía fallar";
        } catch (const EEntradaSalida &e) {
            EXPECT_TRUE(e.Mensaje().startsWith("No se pudo abrir la impresora " + ruta + ". "))
                << e.Mensaje().toStdString();
        }
        EXPECT_FALSE(imp.Abierta());
        // A printer that failed to open refuses writes with the printer exception.
        EXPECT_THROW(imp.Escribir("x"), EImpresoraMatrizPuntos);
    }
    // The status is read only after the open succeeds, so neither failed open calls the reader.
    EXPECT_EQ(lecturas, 0) << "sin dispositivo no hay estado que leer";

    // 0x3BD is 957 in decimal, as the message shows; an unknown address is refused at Abrir, not
    // at construction.
    TImpresoraMatrizPuntos desconocido(0x3BD);
    try {
        desconocido.Abrir();
        ADD_FAILURE() << "debía fallar";
    } catch (const EImpresoraMatrizPuntos &e) {
        EXPECT_EQ(e.Mensaje(), "Puerto de impresora desconocido: 957");
    }
}

TEST(ImpresoraMatrizPuntos, LosBytesLleganAUnLectorPorUnaFifo)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("lp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray recibido;
    // The reader blocks in open until a writer arrives, and readAll returns once the writer
    // closes, so the join comes after Cerrar.
    std::thread lector([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            recibido = f.readAll();
    });
    // The writer may get there before the reader: open again until the reader is in.
    TImpresoraMatrizPuntos imp(fifo, [](int) { return Lista; });
    // Up to about 2000 retries of 5 ms each, roughly 10 s, before the open error is rethrown.
    for (int intento = 0;; ++intento) {
        try {
            imp.Abrir();
            break;
        } catch (const EEntradaSalida &) {
            if (intento > 2000)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    imp.Escribir(B("\xA5\x00\x0D\x0A"));
    // 0x7F is sent unchanged as the last byte of the stream.
    imp.FijarLargoPagina(0x7F);
    imp.Cerrar();
    lector.join();
    EXPECT_EQ(recibido.toHex(' '), B("\x1B\x40\xA5\x00\x0D\x0A\x1B\x43\x7F").toHex(' '));
}

TEST(ImpresoraMatrizPuntos, PuertoDePrinterIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("printer.ini"));
    struct Caso
    {
        QByteArray contenido; // nothing: no file
        QString puerto;
        QString dispositivo;
        int direccion;
    };
    // 889 is 0x379 and 633 is 0x279, matched to /dev/lp0 and /dev/lp1. Without a file, or with
    // only another section, the default 889 applies. Section and key match regardless of case.
    // Text written in hex is kept as the port string and still reaches /dev/lp0. A path is used as
    // the device itself, with address 0.
    const std::vector<Caso> casos = {
        {{}, "889", "/dev/lp0", 0x379},
        {"[Otra]\r\nPuerto=633\r\n", "889", "/dev/lp0", 0x379},
        {"[PUERTO]\r\npuerto=633\r\n", "633", "/dev/lp1", 0x279},
        {"[Puerto]\r\nPuerto=0x379\r\n", "0x379", "/dev/lp0", 0x379},
        {"[Puerto]\r\nPuerto=/dev/usb/lp0\r\n", "/dev/usb/lp0", "/dev/usb/lp0", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.contenido.toStdString());
        // Removes the previous case's file so that a case with no contents really has no file.
        QFile::remove(ini);
        if (!c.contenido.isEmpty()) {
            QFile f(ini);
            f.open(QIODevice::WriteOnly);
            f.write(c.contenido);
        }
        const QString puerto = TImpresoraMatrizPuntos::PuertoConfigurado(ini);
        EXPECT_EQ(puerto, c.puerto);
        TImpresoraMatrizPuntos imp(puerto);
        EXPECT_EQ(imp.Dispositivo(), c.dispositivo);
        EXPECT_EQ(imp.Puerto(), c.direccion);
        // The constructor only resolves the device and address; nothing is opened until Abrir.
        EXPECT_FALSE(imp.Abierta()) << "crearla no toca el dispositivo";
    }
}
