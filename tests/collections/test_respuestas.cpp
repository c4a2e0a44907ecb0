// Answer files that must not be posted: each is refused with a message that names what is
// wrong (and where), after a load and also when posting reads the file itself; nothing reaches
// the ledger.
#include "FixtureCobranzas.h"

namespace {

class Respuestas : public CobranzasTest
{
protected:
    const QDate fecha{2004, 3, 5};

    // One bad answer: a name for the trace, the file's bytes and the exact message expected.
    struct Caso
    {
        const char *nombre;
        QByteArray archivo;
        QString mensaje;
    };

    // An order of two members, a and b, whose answer pays a and rejects b.
    void Orden(const QString &procesador)
    {
        // Sets banco and enviado, which Comprobar and the cases read; the two members are ordered
        // 10000 and 5000 centavos.
        banco = Banco(procesador);
        auto p = Procesador(procesador, banco, fecha, "200403");
        ASSERT_TRUE(Generar(*p, {{Socio(), 10000, fecha}, {Socio(), 5000, fecha}}));
        enviado = LeerArchivo(ArchivoEnvio(banco));
    }

    // Catches only EProcesadorCobranza; any other exception leaves the test as a failure.
    QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EProcesadorCobranza &e) {
            return e.Mensaje();
        }
        return "(sin error)";
    }

    void Comprobar(const QString &procesador, const Caso &c)
    {
        SCOPED_TRACE(c.nombre);
        // Counts taken before anything is loaded, to prove below that a refusal writes nothing.
        const int comprobantes = Comprobantes();
        const QString asientos = Valor1("select count(*) from asientos");
        EscribirArchivo(ArchivoRespuesta(banco), c.archivo);
        auto p = Procesador(procesador, banco, fecha, "200403");
        int reportados = 0;
        p->OnRegistroLeido = [&](const QString &, const QString &, TTipoCobranza, Currency,
                                 Currency, const QString &) { ++reportados; };
        // The load throws the case's message, and the processor then ends terminated with nothing
        // to post.
        EXPECT_EQ(Error([&] { p->CargarCobranza(); }), c.mensaje);
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        EXPECT_EQ(Error([&] { p->GrabarCobranza(true); }),
                  "No hay una cobranza cargada para grabar");
        // Posting without a load reads the file and refuses it just the same.
        auto q = Procesador(procesador, banco, fecha, "200403");
        EXPECT_EQ(Error([&] { q->GrabarCobranza(true); }), c.mensaje);
        // Neither the refused load nor the refused posting left any voucher or entry behind.
        EXPECT_EQ(Comprobantes(), comprobantes);
        EXPECT_EQ(Valor1("select count(*) from asientos"), asientos);
    }

    QString banco;
    QByteArray enviado;
};

} // namespace

TEST_F(Respuestas, Galicia)
{
    Orden(PROCESADOR_COBRANZA_GALICIA);
    // A good Galicia answer paying the first member and rejecting the second: header, two debit
    // records and the 9999 final record, four lines.
    const QByteArray bueno = RespuestaGalicia(enviado, {"", "R10"});
    const auto l = LineasDe(bueno);
    ASSERT_EQ(l.size(), 4);
    // Copies the good answer with line i replaced, so each case breaks one thing only.
    auto con = [&](int i, const QByteArray &linea) {
        auto x = l;
        x[i] = linea;
        return UnirLineas(x, false);
    };
    QByteArray credicoop = RespuestaCredicoop(Dorado("credicoop_orden.txt"), {});
    // The CR and LF variants are refused by the flat-file layer, whose messages name the file and
    // its first line.
    QByteArray cr = bueno, lf = bueno;
    cr.replace("\r\n", "\r");
    lf.replace("\r\n", "\n");
    const Caso casos[] = {
        {"truncado dentro de un registro", UnirLineas({l[0], l[1], l[2].left(200)}, false),
         "La línea 3 del archivo no tiene el largo de un registro de Galicia (200 caracteres)"},
        {"truncado antes del registro final", UnirLineas({l[0], l[1], l[2]}),
         "Al archivo de interfaz le falta el registro final (9999): termina en la línea 3"},
        {"respuesta de Credicoop", credicoop,
         "No se encuentra el encabezado del archivo de interfaz"},
        {"encabezado equivocado", con(0, Poner(l[0], 1, "0001")),
         "No se encuentra el encabezado del archivo de interfaz"},
        {"encabezado que anuncia más registros", con(0, Poner(l[0], 40, "0000003")),
         "El encabezado del archivo anuncia 3 registros y el archivo trae 2"},
        {"encabezado que anuncia menos registros", con(0, Poner(l[0], 40, "0000001")),
         "El archivo trae más registros que los 1 que anuncia su encabezado (línea 3)"},
        {"letras en el importe ordenado", con(1, Poner(l[1], 76, "0000000012A450")),
         "El importe ordenado de la línea 2 no es válido: \"0000000012A450\""},
        {"letras en el importe debitado", con(2, Poner(l[2], 303, "00000000000O00")),
         "El importe debitado de la línea 3 no es válido: \"00000000000O00\""},
        {"fecha imposible", con(1, Poner(l[1], 68, "20040231")),
         "La fecha de débito de la línea 2 no es válida: \"20040231\""},
        {"registro de otro tipo", con(2, Poner(l[2], 1, "0371")),
         "La línea 3 del archivo no es un registro de débito (tipo \"0371\")"},
        {"sin código de socio", con(1, Poner(l[1], 5, QByteArray(22, ' '))),
         "La línea 2 del archivo no trae el código del socio"},
        {"líneas después del registro final", bueno + "\r\n" + l[1],
         "El archivo sigue después del registro final (línea 5)"},
        {"fines de línea CR", cr,
         "La línea 1 del archivo RESP.TXT tiene un retorno de carro sin salto de línea (los "
         "fines de línea deben ser CR LF)"},
        {"fines de línea LF", lf, "La línea 1 del archivo RESP.TXT no termina con CR LF"},
        {"bytes UTF-8", con(1, Poner(l[1], 20, "\xC3\x91")),
         "La línea 2 del archivo tiene un carácter que no es texto en la columna 20"},
        {"vacío", "", "No se encuentra el encabezado del archivo de interfaz"},
    };
    for (const Caso &c : casos)
        Comprobar(PROCESADOR_COBRANZA_GALICIA, c);
}

TEST_F(Respuestas, Credicoop)
{
    Orden(PROCESADOR_COBRANZA_CREDICOOP);
    // A Credicoop answer has one record per member and no header or final record, so two lines.
    const QByteArray bueno = RespuestaCredicoop(enviado, {"", "R10"});
    const auto l = LineasDe(bueno);
    ASSERT_EQ(l.size(), 2);
    auto con = [&](int i, const QByteArray &linea) {
        auto x = l;
        x[i] = linea;
        return UnirLineas(x);
    };
    QByteArray cr = bueno, lf = bueno;
    cr.replace("\r\n", "\r");
    lf.replace("\r\n", "\n");
    const QString tipo = "El código de registro no corresponde al de recepción de cobranza";
    // The answer of another bank, the file sent and a blank line are all refused by their record
    // code; l[1] plus "X" is 148 characters, as the message reports the line's own length.
    const Caso casos[] = {
        {"truncado", UnirLineas({l[0], l[1].left(100)}, false),
         "La línea 2 del archivo no tiene el largo de un registro de Credicoop (100 caracteres)"},
        {"respuesta de Galicia", RespuestaGalicia(Dorado("galicia_orden.txt"), {}), tipo},
        {"el archivo enviado", enviado, tipo},
        {"línea en blanco", UnirLineas({l[0], "", l[1]}), tipo},
        {"letras en el importe", con(0, Poner(l[0], 62, "00000A0000")),
         "El importe de la línea 1 no es válido: \"00000A0000\""},
        {"fecha imposible", con(1, Poner(l[1], 6, "040231")),
         "La fecha de débito de la línea 2 no es válida: \"040231\""},
        {"sin código de socio", con(0, Poner(l[0], 17, QByteArray(22, ' '))),
         "La línea 1 del archivo no trae el código del socio"},
        {"registro más largo", con(1, l[1] + "X"),
         "La línea 2 del archivo no tiene el largo de un registro de Credicoop (148 caracteres)"},
        {"fines de línea CR", cr,
         "La línea 1 del archivo RESP.TXT tiene un retorno de carro sin salto de línea (los "
         "fines de línea deben ser CR LF)"},
        {"fines de línea LF", lf, "La línea 1 del archivo RESP.TXT no termina con CR LF"},
        {"bytes UTF-8", con(0, Poner(l[0], 30, "\xC3\x91")),
         "La línea 1 del archivo tiene un carácter que no es texto en la columna 30"},
    };
    for (const Caso &c : casos)
        Comprobar(PROCESADOR_COBRANZA_CREDICOOP, c);
}

TEST_F(Respuestas, DeOtroPeriodoSePreguntaYNoSeGraba)
{
    // Each processor gets its own bank and its own February order.
    for (const QString &procesador : {PROCESADOR_COBRANZA_GALICIA, PROCESADOR_COBRANZA_CREDICOOP}) {
        SCOPED_TRACE(procesador.toStdString());
        // The answer to February's order, loaded as March's.
        banco = Banco(procesador);
        // The order is generated for February and answered with its own debit date, 2004-02-05.
        auto p = Procesador(procesador, banco, QDate(2004, 2, 5), "200402");
        ASSERT_TRUE(Generar(*p, {{Socio(), 10000, QDate(2004, 2, 5)}}));
        const QByteArray r = procesador == PROCESADOR_COBRANZA_GALICIA
                                 ? RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {})
                                 : RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {});
        EscribirArchivo(ArchivoRespuesta(banco), r);
        const int antes = Comprobantes();
        auto q = Procesador(procesador, banco, fecha, "200403");
        int preguntas = 0;
        // The load asks once, passing the earliest debit date it accepts and the answer's debit
        // date; cancelling drops what was read.
        q->OnFechaDebitoAnteriorAMinima = [&](bool &cancelar, const QDate &minima,
                                              const QDate &debito) {
            ++preguntas;
            EXPECT_EQ(minima, QDate(2004, 3, 25));
            EXPECT_EQ(debito, QDate(2004, 2, 5));
            cancelar = true;
        };
        // The cancelled load leaves nothing loaded, so posting refuses and no voucher is added.
        EXPECT_TRUE(Cargar(*q).isEmpty());
        EXPECT_EQ(preguntas, 1);
        EXPECT_EQ(Error([&] { q->GrabarCobranza(true); }),
                  "No hay una cobranza cargada para grabar");
        EXPECT_EQ(Comprobantes(), antes);
    }
}
