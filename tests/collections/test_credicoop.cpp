// Banco Credicoop's direct-debit file and answer.
#include "FixtureCobranzas.h"

#include "collections/UProcesadorCobranzaBancoCredicoop.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture for the processor's send file and answer file. Error catches only the processor's
// exception type, so any other failure escapes the test.
class Credicoop : public CobranzasTest
{
protected:
    const QDate fecha{2004, 3, 5};

    QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EProcesadorCobranzaBancoCredicoop &e) {
            return e.Mensaje();
        }
        return "(sin error)";
    }
};

// Starts the sequence further on, as after thousands of debits.
class CredicoopAvanzado : public TProcesadorCobranzaBancoCredicoop
{
public:
    // The base class opens the file first, and then the sequence is overwritten. With Secuencia at
    // 9998, only two more debits fit in four digits before the processor must refuse one.
    void AbrirArchivoEnvio() override
    {
        TProcesadorCobranzaBancoCredicoop::AbrirArchivoEnvio();
        Secuencia = 9998;
    }
};

} // namespace

// Three debits are ordered and the third record is checked field by field. The offsets passed to
// mid count from zero.
TEST_F(Credicoop, TercerRegistroDelPeriodo)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio("00012301"), b = Socio("00012302"), c = Socio("00012345");
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{a, 10000, fecha}, {b, 2550, QDate(2004, 3, 6)}, {c, 123450, fecha}}));

    const QByteArray archivo = LeerArchivo(ArchivoEnvio(banco));
    // The whole file must match the stored golden file byte for byte.
    EXPECT_EQ(archivo, Dorado("credicoop_orden.txt"));
    const auto l = LineasDe(archivo);
    ASSERT_EQ(l.size(), 3);
    const QByteArray &t = l[2];
    EXPECT_EQ(t.size(), TProcesadorCobranzaBancoCredicoop::LargoRegistro);
    EXPECT_EQ(t.mid(0, 3), "007") << "bank of the key";
    EXPECT_EQ(t.mid(3, 2), "51");
    // The debit's date, with two digits each for year, month and day.
    EXPECT_EQ(t.mid(5, 6), "040305");
    EXPECT_EQ(t.mid(11, 5), "51500");
    // The member number, padded with spaces on the right to 22 characters.
    EXPECT_EQ(t.mid(16, 22), QByteArray("00012345").leftJustified(22));
    EXPECT_EQ(t.mid(38, 1), "P");
    EXPECT_EQ(t.mid(39, 22), "0070123400012345678901");
    // 123450 cents written as ten digits with leading zeros.
    EXPECT_EQ(t.mid(61, 10), "0000123450");
    EXPECT_EQ(t.mid(71, 11), "30712345671") << "the association's CUIT";
    EXPECT_EQ(t.mid(82, 10), "MUTUAL    ");
    // The reference starts with the period 200403 and ends with the four-digit sequence 0003, for
    // this third record. That sequence field is where the 9999 limit comes from.
    EXPECT_EQ(t.mid(92, 15), "200403123450003");
    EXPECT_EQ(t.mid(107, 40), QByteArray(40, ' '));
    EXPECT_EQ(p->Observaciones, "Orden Cobranza Credicoop");
    // Unlike the other processor in these tests, generating this order adds no rows to
    // altas_debitos.
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_socio='00012345'"), "0")
        << "Credicoop keeps no registrations";
}

TEST_F(Credicoop, RespuestaRechazosYFechas)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio(), b = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{a, 10000, fecha}, {b, 5000, fecha}}));
    const QByteArray enviado = LeerArchivo(ArchivoEnvio(banco));

    // Loading the file that was sent is refused.
    EscribirArchivo(ArchivoRespuesta(banco), enviado);
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    EXPECT_EQ(Error([&] { Cargar(*q); }),
              "El código de registro no corresponde al de recepción de cobranza");
    EXPECT_EQ(q->Estado(), TProcesadorCobranza::EstadoTerminado);

    // The answer is built from the sent file with one code per record: empty means paid, and R10
    // means rejected.
    QByteArray r = RespuestaCredicoop(enviado, {"", "R10"});
    EscribirArchivo(ArchivoRespuesta(banco), r);
    auto s = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    const auto leidos = Cargar(*s);
    ASSERT_EQ(leidos.size(), 2);
    EXPECT_EQ(leidos[0].tipo, tcTotal);
    EXPECT_EQ(leidos[0].importeCobrado, Currency::DesdeCentavos(10000));
    EXPECT_EQ(leidos[1].tipo, tcRechazada);
    EXPECT_EQ(leidos[1].codigo, "R10");
    EXPECT_EQ(leidos[1].importeOriginal, Currency::DesdeCentavos(5000));
    // A rejected debit keeps the ordered amount as original and shows nothing collected.
    EXPECT_EQ(leidos[1].importeCobrado, Currency()) << "nothing collected";

    // Two-digit years: below 50 is 20yy, from 50 on 19yy.
    auto l = LineasDe(r);
    // The date field of each line is overwritten, to check the century rule on both sides: 49
    // becomes the 2000s and 50 becomes the 1900s.
    l[0] = Poner(l[0], 6, "491231");
    l[1] = Poner(l[1], 6, "500101");
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l));
    auto u = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    TRegistroCobranza x;
    // Records are read directly: open, one LeerRegistro per record until it returns false, then
    // close.
    u->AbrirArchivoRecepcion();
    ASSERT_TRUE(u->LeerRegistro(x));
    EXPECT_EQ(x.fecha, QDate(2049, 12, 31));
    // x is reset so that each check sees only what that read filled in.
    x = {};
    ASSERT_TRUE(u->LeerRegistro(x));
    EXPECT_EQ(x.fecha, QDate(1950, 1, 1));
    x = {};
    EXPECT_FALSE(u->LeerRegistro(x));
    u->CerrarArchivoRecepcion();
}

TEST_F(Credicoop, MasDe9999DebitosEsUnErrorYNoQuedaNada)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio(), b = Socio(), c = Socio();
    // Comprobantes counts vouchers. An unchanged count shows that the failed order was rolled
    // back.
    const int antes = Comprobantes();
    CredicoopAvanzado p;
    Preparar(p, banco, fecha, "200403");
    // Records 9998 and 9999 fit; the next would need a fifth digit.
    EXPECT_EQ(Error([&] {
                  Generar(p, {{a, 100, fecha}, {b, 100, fecha}, {c, 100, fecha}});
              }),
              "Un archivo de Credicoop admite hasta 9999 débitos: la referencia de cada uno lleva "
              "cuatro dígitos de secuencia");
    EXPECT_EQ(Comprobantes(), antes);
    // No send file and no row in ordenes_cobranza_generadas remain either.
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
    EXPECT_EQ(Valor1("select count(*) from ordenes_cobranza_generadas where id_analitica='" +
                     banco + "'"),
              "0");
}

// The amount field holds ten digits of cents. 10000000000 cents is 100000000.00, one cent above
// the largest value, 99999999.99 (9999999999 cents).
TEST_F(Credicoop, ImporteQueNoCabeEnSuCampo)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    const int antes = Comprobantes();
    EXPECT_EQ(Error([&] {
                  Generar(*p, {{a, 10000000000LL, fecha}});
              }),
              "El importe 100000000.00 del socio " + a +
                  " no cabe en el archivo de Credicoop (hasta 99999999.99)");
    EXPECT_EQ(Comprobantes(), antes);
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
}

// OnBuscarArchivo receives the proposed path, mask, title and filter, and may replace the path.
// Returning true writes to the chosen file and saves its folder and name in the bank's row.
TEST_F(Credicoop, ArchivoElegidoPorElUsuarioYCancelacion)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio();
    const QString elegido = QDir(carpeta.path()).filePath("elegida/MARZO.TXT");
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    QString propuesto, titulo;
    p->OnBuscarArchivo = [&](QString &archivo, const QString &mascara, const QString &t,
                             const QString &filtro) {
        propuesto = archivo;
        titulo = t + "|" + mascara + "|" + filtro;
        archivo = elegido;
        return true;
    };
    ASSERT_TRUE(Generar(*p, {{a, 700, fecha}}));
    EXPECT_EQ(propuesto, ArchivoEnvio(banco));
    EXPECT_EQ(titulo, "Archivo de Interfaz para Credicoop|*.*|Todos los archivos (*.*)");
    EXPECT_EQ(LineasDe(LeerArchivo(elegido)).size(), 1);
    // The chosen path is stored split in two: the folder in path_envio and the file name in
    // nom_arch_envio.
    EXPECT_EQ(Valor1("select concat(path_envio,'|',nom_arch_envio) from bancos where "
                     "id_analitica='" +
                     banco + "'"),
              QDir(carpeta.path()).filePath("elegida") + "|MARZO.TXT");

    // Cancelling the choice of file writes nothing.
    const int antes = Comprobantes();
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    // Returning false from the file dialog aborts with "Ejecución cancelada" and creates no
    // voucher.
    q->OnBuscarArchivo = [](QString &, const QString &, const QString &, const QString &) {
        return false;
    };
    EXPECT_EQ(Error([&] { Generar(*q, {{a, 700, fecha}}); }), "Ejecución cancelada");
    EXPECT_EQ(Comprobantes(), antes);

    // Cancelling between members takes the order and its file back.
    QFile::remove(elegido);
    auto s = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    int llamadas = 0;
    // OnCambioSocio supplies each debit in turn. The first call fills one debit of 700, and the
    // second sets cancelar, so generation stops halfway.
    s->OnCambioSocio = [&](QString &socio, int &cuota, Currency &importe, QDate &f, bool &,
                           bool &cancelar) {
        if (++llamadas == 2) {
            cancelar = true;
            return;
        }
        socio = a;
        cuota = 1;
        importe = Currency::DesdeCentavos(700);
        f = fecha;
    };
    // The expected total of 1400 covers two debits of 700. The cancelled order leaves no voucher.
    EXPECT_FALSE(s->GenerarOrdenCobranza(Currency::DesdeCentavos(1400)));
    EXPECT_EQ(Comprobantes(), antes);
    // The file was deleted before this run, so its absence shows the partly written file was
    // removed.
    EXPECT_FALSE(QFile::exists(elegido));

    // An order already sent for the employer: cancelling there touches no file at all.
    auto u = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    bool preguntado = false;
    // An order already exists for this period, so the processor asks through OnEnvioRealizado.
    // Cancelling there returns false before any file is proposed.
    u->OnEnvioRealizado = [&](const QString &, const QString &, bool &cancelar, const QString &,
                              const QString &) {
        preguntado = true;
        cancelar = true;
    };
    u->OnBuscarArchivo = [&](QString &, const QString &, const QString &, const QString &) {
        ADD_FAILURE() << "no file is asked for";
        return false;
    };
    EXPECT_FALSE(Generar(*u, {{a, 700, fecha}}));
    EXPECT_TRUE(preguntado);
    EXPECT_EQ(Comprobantes(), antes);
}

// CarpetaEnvio redirects a single run to another folder. The bank keeps its stored folder and
// name.
TEST_F(Credicoop, OtraCarpetaDeEnvioNoCambiaLaDelBanco)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio();
    const QString fila = "select concat(path_envio,'|',nom_arch_envio) from bancos where "
                         "id_analitica='" +
                         banco + "'";
    const QString antes = Valor1(fila);
    const QString otra = QDir(carpeta.path()).filePath("lote");
    QDir().mkpath(otra);
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    p->CarpetaEnvio = otra;
    QString propuesto;
    // The callback returns true without changing the path, so the proposed file is used as it is.
    p->OnBuscarArchivo = [&](QString &archivo, const QString &, const QString &, const QString &) {
        propuesto = archivo;
        return true;
    };
    ASSERT_TRUE(Generar(*p, {{a, 700, fecha}}));
    // The other folder is used with the file name ENVIO.TXT.
    const QString enOtra = QDir(otra).filePath("ENVIO.TXT");
    EXPECT_EQ(propuesto, enOtra);
    EXPECT_EQ(LineasDe(LeerArchivo(enOtra)).size(), 1);
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
    // ArchivosEscritos lists only the file written in the other folder.
    EXPECT_EQ(p->ArchivosEscritos(), QStringList{enOtra});
    EXPECT_EQ(Valor1(fila), antes);
}
