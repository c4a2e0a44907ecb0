#pragma once
// A whole month of the city government's members on the demo association: the fixed-benefit
// month close (its voucher), the send closing, the order through both channels with their files,
// the answers loaded and posted, the collection closing and the next month's send closing. The
// members' balances are checked after each step: what was collected comes off the debt, what is
// left is carried with its charge, and nothing stays pending in the orders' accounts. Each step
// is done by an office (EnLaOficina): a fixture whose offices have servers of their own spreads
// the month over them.
#include "FixtureOrdenes.h"

#include "collections/UCierreCobranza.h"
#include "collections/UIngresoCobranza.h"
#include "collections/UServicioCierres.h"

#include <QDir>
#include <QMap>

class MesCompleto : public OrdenesTest
{
protected:
    static inline const QString kDependencia = "00100002"; // Gobierno de la Ciudad
    static inline const QString kBanco = "00100001";       // Galicia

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
        siguiente = TServicioCierres::PeriodoSiguiente(periodo);
        Periodo(periodo);
        Periodo(siguiente);
        Ejecutar(QStringLiteral("update bancos set path_envio=%1, path_recepcion=%1 where "
                                "id_analitica='%2'")
                     .arg(TNucleo::Q(CarpetaBanco(kBanco)), kBanco));
        Ejecutar(QStringLiteral("update dependen set path_envio=%1, path_recepcion=%1, "
                                "f_deposito_sueldo='%2' where id_analitica='%3'")
                     .arg(TNucleo::Q(CarpetaBanco(kDependencia)),
                          hoy.addDays(3).toString(Qt::ISODate), kDependencia));
        QDir().mkpath(CarpetaBanco(kBanco));
        QDir().mkpath(CarpetaBanco(kDependencia));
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
    // Every member of the employer with its loan debt up to the end of the period, in cents.
    QMap<QString, qint64> Deudas()
    {
        QMap<QString, qint64> d;
        auto r = bd->Consultar("select id_analitica from socios where iddependencia='" +
                               kDependencia + "'");
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            d[x->Valor("id_analitica")] = Saldo(x->Valor("id_analitica"), "CC_DPRESTAMO", periodo);
        return d;
    }
    qint64 Pendiente(const QString &defCuenta)
    {
        return qint64(std::llround(
            Valor1("select ifnull(sum(if(a.debe_haber='D',a.importe,-a.importe)),0)*100 from "
                   "asientos a join socios s on (s.id_analitica=a.id_analitica) where "
                   "s.iddependencia='" +
                   kDependencia + "' and a.id_cuenta_contable='" + Def(defCuenta) + "'")
                .toDouble()));
    }

    // The office that does the next steps (1 or 2); on one server, all of them are the same.
    virtual void EnLaOficina(int oficina) { (void)oficina; }
    void RecorrerMes();

    QDate hoy;
    QString periodo, siguiente;
};

inline void MesCompleto::RecorrerMes()
{
    // The send closing and the order in one office.
    EnLaOficina(1);
    TServicioCierres cierres(*mutual);
    TPeriodo p;
    p.AsignarTexto(periodo);
    CierrePrestaciones(kDependencia, QDate(p.Anio(), p.Mes(), 28), hoy);
    ASSERT_TRUE(cierres.CierreEnvioInformacion(kDependencia, periodo, hoy, {}));
    EXPECT_EQ(Valor1("select habilitada from dependen where id_analitica='" + kDependencia + "'"),
              "0");
    const QMap<QString, qint64> inicial = Deudas();

    // The order, both files and both answers.
    auto o = Orden(periodo, hoy);
    const int d = IndiceDependencia(*o, kDependencia);
    ASSERT_GE(d, 0) << "the employer may be ordered after its send closing";
    ASSERT_TRUE(o->Generar(d, o->JuegosReglas()[o->JuegoActivo()].id, {}));
    QMap<QString, qint64> pedido;
    for (const auto &l : o->Lineas())
        pedido[l.idSocio] += l.importe.Centavos();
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
    EXPECT_EQ(Deudas(), inicial) << "an order owes nothing new";
    const QByteArray enviadoBanco = LeerArchivo(QDir(CarpetaBanco(kBanco)).filePath("GALICIA.TXT"));
    const QByteArray enviadoPlanilla = LeerArchivo(envioPlanilla);
    ASSERT_EQ(LineasDe(enviadoPlanilla).size(), 4);
    // The bank debits the first and rejects the second; the employer deducts everything from
    // one, half from another and nothing from the rest.
    const QMap<QString, qint64> cobrado{{"00100003", pedido["00100003"]},
                                        {"00100004", pedido["00100004"]},
                                        {"00100005", pedido["00100005"] / 2}};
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
    // The answers are loaded in the other.
    EnLaOficina(2);
    {
        auto i = Intake("BCO", kBanco);
        Guion().archivos.push_back(QDir(CarpetaBanco(kBanco)).filePath("GALRESP.TXT"));
        Guion().respuestas.push_back(Dialogos::Respuesta::Si);
        i->Cargar({});
        ASSERT_TRUE(i->PuedeGrabar());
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
    QMap<QString, qint64> despuesCobro = Deudas();
    for (auto it = inicial.cbegin(); it != inicial.cend(); ++it)
        EXPECT_EQ(despuesCobro[it.key()], it.value() - cobrado.value(it.key()))
            << it.key().toStdString();
    ASSERT_NE(Pendiente("CC_ACOBSOCIOS"), 0) << "the unpaid part of the payroll order is pending";
    // What they owe up to the end of next month, with the instalments that fall due then.
    QMap<QString, qint64> hastaSiguiente;
    for (auto it = despuesCobro.cbegin(); it != despuesCobro.cend(); ++it)
        hastaSiguiente[it.key()] = Saldo(it.key(), "CC_DPRESTAMO", siguiente);

    // The closing: what the orders left pending is reversed, every debt is carried with its
    // charge when above the employer's minimum, and the employer is enabled again.
    EnLaOficina(1);
    QList<TSocioCierre> aCobrar;
    TCierreCobranza cierre(*mutual, kDependencia, periodo, hoy);
    cierre.OnSociosACobrar = [&](const QList<TSocioCierre> &s, bool &abortar) {
        aCobrar = s;
        abortar = false;
    };
    cierre.EjecutarCierre();
    ASSERT_EQ(cierre.Estado(), TCierreCobranza::Terminado);
    EXPECT_FALSE(aCobrar.isEmpty());
    EXPECT_EQ(Pendiente("CC_ACOBSOCIOS"), 0);
    const QString minimo =
        Valor1("select ifnull(importe_minimo,-1)*100 from dependen where id_analitica='" +
               kDependencia + "'");
    const double interes = Def("PAR_INTERES_DEUDA").toDouble();
    for (auto it = despuesCobro.cbegin(); it != despuesCobro.cend(); ++it) {
        // The period's debt moves to next month with its charge, unless it is under the
        // employer's minimum; what falls due next month stays where it was.
        const qint64 deuda = it.value();
        const bool llevada = deuda != 0 && !(deuda > 0 && deuda <= minimo.toDouble());
        const qint64 cargo = llevada && deuda > 0 ? qint64(std::llround(deuda * interes)) : 0;
        EXPECT_EQ(Saldo(it.key(), "CC_DPRESTAMO", periodo), llevada ? 0 : deuda)
            << it.key().toStdString();
        EXPECT_EQ(Saldo(it.key(), "CC_DPRESTAMO", siguiente), hastaSiguiente[it.key()] + cargo)
            << it.key().toStdString();
    }
    EXPECT_EQ(Valor1("select concat_ws('|',habilitada,ifnull(periodo_deshabilitada,'-')) from "
                     "dependen where id_analitica='" +
                     kDependencia + "'"),
              "1|-");

    // The next month's send closing asks nothing and leaves the debts as they are.
    const QMap<QString, qint64> llevado = [&] {
        QMap<QString, qint64> m;
        for (auto it = despuesCobro.cbegin(); it != despuesCobro.cend(); ++it)
            m[it.key()] = Saldo(it.key(), "CC_DPRESTAMO", siguiente);
        return m;
    }();
    EnLaOficina(2);
    TServicioCierres siguienteEnvio(*mutual);
    TPeriodo q;
    q.AsignarTexto(siguiente);
    CierrePrestaciones(kDependencia, QDate(q.Anio(), q.Mes(), 28), hoy);
    Guion().Limpiar();
    ASSERT_TRUE(
        siguienteEnvio.CierreEnvioInformacion(kDependencia, siguiente, hoy.addMonths(1), {}));
    EXPECT_TRUE(Guion().mensajes.empty());
    for (auto it = llevado.cbegin(); it != llevado.cend(); ++it)
        EXPECT_EQ(Saldo(it.key(), "CC_DPRESTAMO", siguiente), it.value()) << it.key().toStdString();
    EXPECT_EQ(siguienteEnvio.UltimoPeriodoCerrado(kDependencia), periodo);
    EXPECT_EQ(siguienteEnvio.UltimoEnvioSinCierre(kDependencia), siguiente);
}
