// Banco Galicia's direct-debit file and answer.
#include "FixtureCobranzas.h"

#include "collections/UProcesadorCobranzaBancoGalicia.h"
#include "members/UServicioSocios.h"

#include <QFile>

namespace {

// Expected account field of the debit record: 26 characters filling columns 27 to 52, just before
// the concept at 53.
const QByteArray kCbu = "0"
                        "00701234"
                        "000"
                        "00012345678901";

// The header's date is the server's; here it is the order's, as on the golden file.
class GaliciaEn2004 : public TProcesadorCobranzaBancoGalicia
{
public:
    // The base class sets FechaArchivo when it opens the file. Overwriting it afterwards fixes the
    // header's date so the golden file can match.
    void AbrirArchivoEnvio() override
    {
        TProcesadorCobranzaBancoGalicia::AbrirArchivoEnvio();
        FechaArchivo = QDate(2004, 3, 5);
    }
};

class Galicia : public CobranzasTest
{
protected:
    const QDate fecha{2004, 3, 5};
};

} // namespace

// One debit, with its record checked field by field, followed by the accounting, voucher and
// registration rows it leaves behind.
TEST_F(Galicia, OrdenDeUnDebitoCampoPorCampo)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString socio = Socio("00012345");
    GaliciaEn2004 p;
    Preparar(p, banco, fecha, "200403");
    ASSERT_TRUE(Generar(p, {{socio, 123450, fecha}}));

    const QByteArray archivo = LeerArchivo(ArchivoEnvio(banco));
    EXPECT_EQ(archivo, Dorado("galicia_orden.txt"));
    // Every other line ends in CRLF, but the last one does not.
    EXPECT_FALSE(archivo.endsWith("\r\n")) << "the trailer has no line end";
    const auto l = LineasDe(archivo);
    ASSERT_EQ(l.size(), 3);
    // col is 1-based, hence the c.col - 1 passed to mid.
    struct Campo
    {
        int col;
        QByteArray valor;
        const char *nombre;
    };
    // The last field starts at column 135 and is 216 long, so it ends at 135 + 216 - 1 = 350, the
    // full record length.
    const Campo datos[] = {
        {1, "0370", "tipo"},
        {5, QByteArray("00012345").leftJustified(22), "socio"},
        {27, kCbu, "cbu"},
        {53, QByteArray("PRESTACIONES").leftJustified(15), "concepto"},
        {68, "20040305", "fecha"},
        {76, "00000000123450", "importe"},
        {90, QByteArray(8, '0'), "ceros"},
        {98, QByteArray(14, '0'), "ceros"},
        {112, QByteArray(8, '0'), "ceros"},
        {120, QByteArray(14, '0'), "ceros"},
        {134, "0", "cero"},
        {135, QByteArray(216, ' '), "blancos"},
    };
    EXPECT_EQ(l[1].size(), TProcesadorCobranzaBancoGalicia::LargoRegistro);
    for (const Campo &c : datos)
        EXPECT_EQ(l[1].mid(c.col - 1, c.valor.size()), c.valor) << c.nombre;
    // Header and trailer share a layout: date at offset 9, the order's letter at 17, a 14-digit
    // total at 25 and a 7-digit count at 39.
    for (const QByteArray &control : {l[0], l[2]}) {
        EXPECT_EQ(control.size(), 350);
        EXPECT_EQ(control.mid(4, 5), "1070C");
        EXPECT_EQ(control.mid(9, 8), "20040305");
        EXPECT_EQ(control.mid(17, 1), "A") << "the first order of the period";
        EXPECT_EQ(control.mid(25, 14), "00000000123450") << "total";
        EXPECT_EQ(control.mid(39, 7), "0000001") << "count";
    }
    EXPECT_TRUE(l[0].startsWith("0000"));
    EXPECT_TRUE(l[2].startsWith("9999"));
    // After a successful order the .tmp work file is left in place. A failed order removes it, as
    // the test further down shows.
    EXPECT_TRUE(QFile::exists(ArchivoEnvio(banco) + ".tmp")) << "the work file stays";

    const QString orden = p.IdComprobante();
    const QString obs = " Orden Cobranza Galicia";
    // 123450 cents posts as 1234.50, as a debit to one account and a credit to the other, with the
    // same reference and note.
    EXPECT_EQ(Asientos(orden),
              QStringList({Def("CC_ACOBBANDEP") + " D 1234.50 " + orden + "/1 c1" + obs,
                           Def("CC_ACOBSOCIOS") + " H 1234.50 " + orden + "/1 c1" + obs}));
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob,'|',importe,'|',periodo,'|',id_analitica) "
                     "from comprobantes where id_comprob='" +
                     orden + "'"),
              Def("TCOM_OCOBRANZA") + "|1234.50|200403|" + banco);
    EXPECT_EQ(Valor1("select concat(periodo,'|',id_analitica,'|',id_dependencia,'|',anulada) "
                     "from ordenes_cobranza_generadas where id_comprob='" +
                     orden + "'"),
              "200403|" + banco + "|00100001|0");
    // The member's debit registration is tied to this order and is valid.
    EXPECT_EQ(Valor1("select group_concat(concat(id_analitica,'|',id_comprob,'|',valida)) from "
                     "altas_debitos where id_socio='00012345'"),
              banco + "|" + orden + "|1");

    // The second order of the period carries letter B; the member is already registered.
    GaliciaEn2004 q;
    Preparar(q, banco, fecha, "200403");
    ASSERT_TRUE(Generar(q, {{socio, 1000, fecha}}));
    const auto l2 = LineasDe(LeerArchivo(ArchivoEnvio(banco)));
    ASSERT_EQ(l2.size(), 3);
    EXPECT_EQ(l2[0].mid(17, 1), "B");
    EXPECT_EQ(l2[2].mid(17, 1), "B");
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_socio='00012345'"), "1");
}

// Amounts and totals must not be cut down to 32 bits.
TEST_F(Galicia, ImportesYTotalesDe64Bits)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio();
    GaliciaEn2004 p;
    Preparar(p, banco, fecha, "200403");
    // 21 474 836.48 no longer fits a 32-bit count of cents.
    ASSERT_TRUE(Generar(p, {{a, 2147483648LL, fecha}, {b, 100, fecha}}));
    const auto l = LineasDe(LeerArchivo(ArchivoEnvio(banco)));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1].mid(75, 14), "00002147483648");
    EXPECT_EQ(l[2].mid(75, 14), "00000000000100");
    // Trace: 2147483648 + 100 = 2147483748 cents gives the 14-digit total, and the count 0000002
    // follows it.
    EXPECT_EQ(l[0].mid(25, 21), "000021474837480000002");
    EXPECT_EQ(l[3].mid(25, 21), "000021474837480000002");
    EXPECT_EQ(
        Valor1("select importe from comprobantes where id_comprob='" + p.IdComprobante() + "'"),
        "21474837.48");
}

TEST_F(Galicia, RespuestaDelBanco)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio(), c = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{a, 10000, fecha}, {b, 5000, fecha}, {c, 2500, fecha.addDays(1)}}));
    // The second list sets each record's collected amount: -1 gives the full 10000, 0 gives a
    // rejection and 2000 a partial debit.
    QByteArray r =
        RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {"", "R10", ""}, {-1, 0, 2000});
    EscribirArchivo(ArchivoRespuesta(banco), r);

    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    const auto leidos = Cargar(*q);
    EXPECT_EQ(q->Estado(), TProcesadorCobranza::EstadoCargado);
    EXPECT_EQ(q->Observaciones, "Cobranza Galicia");
    ASSERT_EQ(leidos.size(), 3);
    EXPECT_EQ(leidos[0].idSocio, a);
    EXPECT_EQ(leidos[0].tipo, tcTotal);
    EXPECT_EQ(leidos[0].importeCobrado, Currency::DesdeCentavos(10000));
    EXPECT_EQ(leidos[1].tipo, tcRechazada);
    EXPECT_EQ(leidos[1].codigo, "R10");
    EXPECT_EQ(leidos[1].importeOriginal, Currency::DesdeCentavos(5000));
    EXPECT_EQ(leidos[1].importeCobrado, Currency());
    // A partial debit still counts as tcTotal, with only 2000 of the 2500 collected.
    EXPECT_EQ(leidos[2].tipo, tcTotal) << "a debit of less than ordered";
    EXPECT_EQ(leidos[2].codigo, "") << "nothing of the rejected record before it";
    EXPECT_EQ(leidos[2].importeOriginal, Currency::DesdeCentavos(2500));
    EXPECT_EQ(leidos[2].importeCobrado, Currency::DesdeCentavos(2000));

    // The file the user chooses is remembered for the bank and read again by the posting.
    const QString elegido = CarpetaBanco(banco) + "/elegida/MARZO.TXT";
    EscribirArchivo(elegido, r);
    QFile::remove(ArchivoRespuesta(banco));
    auto e = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    int preguntas = 0;
    e->OnBuscarArchivo = [&](QString &archivo, const QString &, const QString &titulo,
                             const QString &) {
        ++preguntas;
        EXPECT_EQ(archivo, ArchivoRespuesta(banco));
        EXPECT_EQ(titulo, "Archivo de Interfaz para Galicia");
        archivo = elegido;
        return true;
    };
    EXPECT_EQ(Cargar(*e).size(), 3);
    // Posting reads the file again from the remembered path without asking: the dialog was shown
    // once, during loading.
    e->GrabarCobranza(true);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Valor1("select concat(path_recepcion,'|',nom_arch_recepcion) from bancos where "
                     "id_analitica='" +
                     banco + "'"),
              CarpetaBanco(banco) + "/elegida|MARZO.TXT");
    auto n = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    // Even with a remembered path, the dialog is still shown. Cancelling it makes CargarCobranza
    // throw.
    n->OnBuscarArchivo = [](QString &, const QString &, const QString &, const QString &) {
        return false;
    };
    try {
        n->CargarCobranza();
        FAIL();
    } catch (const EProcesadorCobranzaBancoGalicia &x) {
        EXPECT_EQ(x.Mensaje(), "No se indicó la ubicación del archivo");
    }

    // A header whose count is no number is read up to the trailer.
    auto l = LineasDe(r);
    // When the header's count is not a number, CantidadRegistros becomes -1 and the records are
    // still read up to the trailer.
    l[0] = Poner(l[0], 40, "ABCDEFG");
    EscribirArchivo(elegido, UnirLineas(l, false));
    auto s = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    EXPECT_EQ(Cargar(*s).size(), 3);
    EXPECT_EQ(static_cast<TProcesadorCobranzaBancoGalicia &>(*s).CantidadRegistros, -1);
}

TEST_F(Galicia, UnaOrdenFallidaNoDejaArchivos)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    // The second member is created with an invalid CBU, so the order fails on it after the first
    // member has already been processed.
    const QString a = Socio(), sinCbu = Socio(QString(), "123", "");
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    const int antes = Comprobantes();
    try {
        Generar(*p, {{a, 100, fecha}, {sinCbu, 100, fecha}});
        FAIL();
    } catch (const EProcesadorCobranzaBancoGalicia &e) {
        EXPECT_EQ(e.Mensaje(), "La CBU del socio " + sinCbu + " no es válida");
    }
    // Nothing remains: no voucher, no send or work file, and no debit registration, not even for
    // the first member.
    EXPECT_EQ(Comprobantes(), antes);
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco) + ".tmp"));
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_analitica='" + banco + "'"), "0");
}

TEST_F(Galicia, CambioDeCBUoDocumentoInvalidaLasAltasEnTodosLosBancos)
{
    const QString socio = Socio();
    TServicioCobranzas s(*mutual);
    // The third argument, extra, is stored exactly as given, including a quote.
    s.RegistrarAltaDebito("BCO", "00900001", "", "001000000001", socio);
    s.RegistrarAltaDebito("BCO", "00900002", "X'1", "001000000002", socio);
    s.RegistrarAltaDebito("DEP", "00100001", "", "001000000003", socio);
    EXPECT_EQ(Valor1("select extra from altas_debitos where id_analitica='00900002' and "
                     "id_socio='" +
                     socio + "'"),
              "X'1");
    cSocio antes;
    antes.codigo = socio;
    antes.cbu1 = "00701234";
    antes.cbu2 = "00012345678901";
    antes.tipoDocumento = "001001";
    antes.nroDocumento = "20111222";
    TProcesadorCobranzaBancoGalicia g;
    g.AsignarMutual(mutual.get());
    // Lists each registration as type plus bank id, then =valida, in a fixed order so the result
    // can be compared as one string.
    auto validas = [&] {
        return Valor1("select group_concat(concat(id_tipo_analitica,id_analitica,'=',valida) "
                      "order by id_tipo_analitica, id_analitica) from altas_debitos where "
                      "id_socio='" +
                      socio + "'");
    };
    cSocio mismo = antes;
    mismo.nombre = "OTRO NOMBRE";
    // A change of name alone leaves every registration valid.
    g.ActualizarAltasDebito(antes, mismo);
    EXPECT_EQ(validas(), "BCO00900001=1,BCO00900002=1,DEP00100001=1");
    cSocio otraCbu = antes;
    otraCbu.cbu2 = "00012345678902";
    // A different cbu2 invalidates the BCO registrations but leaves the DEP one valid.
    g.ActualizarAltasDebito(antes, otraCbu);
    EXPECT_EQ(validas(), "BCO00900001=0,BCO00900002=0,DEP00100001=1");
    // ExisteAltaDebito answers false for an invalidated row, so it counts only valid
    // registrations.
    EXPECT_FALSE(s.ExisteAltaDebito("BCO", "00900001", socio));
    EXPECT_TRUE(s.ExisteAltaDebito("DEP", "00100001", socio));

    // The member form's save reaches this rule through the members' service once the
    // collections area is part of the program.
    RegistrarProcesadoresCobranza();
    ASSERT_TRUE(TServicioSocios::ActualizacionAltasDebitoInstalada());
    // Registering again makes the BCO row valid again before the document change.
    s.RegistrarAltaDebito("BCO", "00900001", "", "001000000004", socio);
    EXPECT_TRUE(s.ExisteAltaDebito("BCO", "00900001", socio));
    cSocio otroDocumento = antes;
    otroDocumento.nroDocumento = "20111223";
    // A change of document number made through the members' service invalidates the registration
    // again.
    TServicioSocios(*mutual).ActualizarAltasDebito(antes, otroDocumento);
    EXPECT_FALSE(s.ExisteAltaDebito("BCO", "00900001", socio));
}

// Deleting the order's voucher marks the generated order as cancelled and deletes the debit
// registrations made by that voucher.
TEST_F(Galicia, LaBajaDeLaOrdenLaAnulaYBorraSusAltas)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString socio = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{socio, 4200, fecha}}));
    const QString orden = p->IdComprobante();
    // Guion answers the confirmation dialog with yes.
    Guion().respuestas = {Dialogos::Respuesta::Si};
    // The delete runs inside a transaction.
    mutual->EjecutarEnTransaccion([&] { ASSERT_TRUE(mutual->BajaComprobante(orden)); });
    EXPECT_EQ(
        Valor1("select anulada from ordenes_cobranza_generadas where id_comprob='" + orden + "'"),
        "1");
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_comprob='" + orden + "'"), "0");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + orden + "'"), "0");
}
