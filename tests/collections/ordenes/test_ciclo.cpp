// The whole monthly cycle on the demo association, through the screens' logic: the order of
// the city government's members by its rules (bank debits for those who authorised them,
// payroll for the rest), both files written, the answers built from them with members paid,
// paid in part and rejected, loaded and posted; each member ends owing what it owed less what
// was collected.
#include "FixtureOrdenes.h"

#include "collections/UIngresoCobranza.h"

#include <QDir>
#include <QMap>

namespace {

const QString kDependencia = "00100002"; // Gobierno de la Ciudad
const QString kBanco = "00100001";       // Galicia

class CicloDemo : public OrdenesTest
{
protected:
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
    void SetUp() override
    {
        OrdenesTest::SetUp();
        hoy = QDate::currentDate();
        periodo = TPeriodo(hoy).Texto();
        Periodo(periodo);
        Periodo(TPeriodo(hoy.addMonths(1)).Texto());
        // The demo's channels keep their files in this test's folder, and the employer pays its
        // salaries after the order.
        Ejecutar(QStringLiteral("update bancos set path_envio=%1, path_recepcion=%1 where "
                                "id_analitica='%2'")
                     .arg(TNucleo::Q(CarpetaBanco(kBanco)), kBanco));
        Ejecutar(QStringLiteral("update dependen set path_envio=%1, path_recepcion=%1, "
                                "f_deposito_sueldo='%2' where id_analitica='%3'")
                     .arg(TNucleo::Q(CarpetaBanco(kDependencia)),
                          hoy.addDays(3).toString(Qt::ISODate), kDependencia));
        QDir().mkpath(CarpetaBanco(kBanco));
        QDir().mkpath(CarpetaBanco(kDependencia));
        Habilitar(kDependencia, periodo);
    }
    std::unique_ptr<TIngresoCobranza> Intake(const QString &tipo, const QString &id)
    {
        auto i = std::make_unique<TIngresoCobranza>(*mutual);
        i->Preparar(hoy);
        EXPECT_EQ(i->CambiarPeriodo(periodo), "");
        i->CargarMedios();
        for (int k = 0; k < i->Medios().size(); ++k)
            if (i->Medios()[k].tipoAnalitica == tipo && i->Medios()[k].idAnalitica == id)
                i->ElegirMedio(k);
        EXPECT_GE(i->Medio(), 0);
        return i;
    }

    QDate hoy;
    QString periodo;
};

TEST_F(CicloDemo, OrdenArchivosRespuestasYSaldos)
{
    auto o = Orden(periodo, hoy);
    const int d = IndiceDependencia(*o, kDependencia);
    ASSERT_GE(d, 0) << "the employer may be ordered";
    const int activo = o->JuegoActivo();
    ASSERT_GE(activo, 0);
    ASSERT_TRUE(o->Generar(d, o->JuegosReglas()[activo].id, {}));

    // Who is asked what and through which channel.
    QMap<QString, qint64> deuda, pedido;
    QMap<QString, QString> canal;
    for (const auto &l : o->Lineas()) {
        ASSERT_TRUE(l.conRegla) << l.idSocio.toStdString();
        canal[l.idSocio] = l.tipoAnalitica;
        pedido[l.idSocio] += l.importe.Centavos();
        deuda[l.idSocio] = Saldo(l.idSocio, "CC_DPRESTAMO", periodo);
        EXPECT_EQ(l.deuda.Centavos(), deuda[l.idSocio]);
    }
    EXPECT_EQ(canal, (QMap<QString, QString>{{"00100003", "BCO"},
                                             {"00100004", "DEP"},
                                             {"00100005", "DEP"},
                                             {"00100013", "DEP"},
                                             {"00100014", "DEP"},
                                             {"00100015", "BCO"}}));
    EXPECT_EQ(o->ProblemasCbu().size(), 1);
    EXPECT_TRUE(o->ProblemasCbu().value(0).startsWith("00100013 - "));

    // Both channels' orders, with their files.
    const int banco = IndiceMedio(*o, "BCO", kBanco);
    const int planilla = IndiceMedio(*o, "DEP", kDependencia);
    ASSERT_GE(banco, 0);
    ASSERT_GE(planilla, 0);
    o->Filtrar({d}, {banco});
    ASSERT_TRUE(o->Enviar(banco, d, {}));
    const QString envioPlanilla = QDir(CarpetaBanco(kDependencia)).filePath("N604.TXT");
    Guion().archivos.push_back(envioPlanilla);
    o->Filtrar({d}, {planilla});
    ASSERT_TRUE(o->Enviar(planilla, d, {}));
    const QByteArray enviadoBanco = LeerArchivo(QDir(CarpetaBanco(kBanco)).filePath("GALICIA.TXT"));
    const QByteArray enviadoPlanilla = LeerArchivo(envioPlanilla);
    ASSERT_EQ(LineasDe(enviadoBanco).size(), 4) << "header, two debits, trailer";
    ASSERT_EQ(LineasDe(enviadoPlanilla).size(), 4);

    // The bank debits the first and rejects the second; the employer deducts all from two, half
    // from one, nothing from another.
    QMap<QString, qint64> cobrado{{"00100003", pedido["00100003"]},
                                  {"00100004", pedido["00100004"]},
                                  {"00100005", pedido["00100005"] / 2},
                                  {"00100014", pedido["00100014"]}};
    EscribirArchivo(QDir(CarpetaBanco(kBanco)).filePath("GALRESP.TXT"),
                    RespuestaGalicia(enviadoBanco, {"", "R10"}));
    QList<QByteArray> respuesta;
    const QList<QByteArray> enviadas = LineasDe(enviadoPlanilla);
    const QStringList orden = {"00100004", "00100005", "00100013", "00100014"};
    for (int i = 0; i < enviadas.size(); ++i) {
        QByteArray r = enviadas[i].left(11).leftJustified(14, ' ') + enviadas[i].mid(18, 9);
        r = r.leftJustified(66, ' ') + "604" +
            QByteArray::number(cobrado.value(orden[i])).rightJustified(7, '0');
        respuesta << r.leftJustified(126, ' ');
    }
    EscribirArchivo(QDir(CarpetaBanco(kDependencia)).filePath("GCBARESP.TXT"),
                    UnirLineas(respuesta));

    // Loaded and posted, each through the processor that loaded it.
    {
        auto i = Intake("BCO", kBanco);
        Guion().archivos.push_back(QDir(CarpetaBanco(kBanco)).filePath("GALRESP.TXT"));
        Guion().respuestas.push_back(Dialogos::Respuesta::Si);
        i->Cargar({});
        ASSERT_TRUE(i->PuedeGrabar());
        EXPECT_EQ(i->Filas().size(), 2u);
        i->Grabar({});
    }
    {
        Guion().Limpiar();
        auto i = Intake("DEP", kDependencia);
        Guion().archivos.push_back(QDir(CarpetaBanco(kDependencia)).filePath("GCBARESP.TXT"));
        i->Cargar({});
        ASSERT_TRUE(i->PuedeGrabar());
        i->Grabar({});
    }
    for (auto it = deuda.cbegin(); it != deuda.cend(); ++it)
        EXPECT_EQ(Saldo(it.key(), "CC_DPRESTAMO", periodo), it.value() - cobrado.value(it.key()))
            << it.key().toStdString();
    // The bank's lines are settled, the rejected one too; what the bank was not paid stays owed.
    EXPECT_EQ(Saldo("00100003", "CC_ACOBSOCIOS"), 0);
    EXPECT_EQ(Saldo("00100015", "CC_ACOBSOCIOS"), 0);
}

} // namespace
