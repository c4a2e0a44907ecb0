/*
 * Builds the rows the collection order tests rely on: calendar periods, employers, each employer's
 * send closing and fixed-benefit close, rule sets, members with bank keys, and a loaded order
 * object. Most rows go in as plain SQL through Ejecutar, while vouchers and rules go through the
 * mutual object and TServicioReglas. An employer is offered for ordering only after Dependencia
 * and then Habilitar have run, and Orden reads whatever these helpers wrote, so tests call it
 * last. s_siguienteOrden is shared by every test in the process and is only incremented here,
 * which keeps employer ids apart.
 */
#include "FixtureOrdenes.h"

#include "rules/UServicioReglas.h"

// Starts at zero and is pre-incremented before use, so the first employer created gets the number
// 1.
int OrdenesTest::s_siguienteOrden = 0;

void OrdenesTest::SetUp()
{
    CobranzasTest::SetUp();
}

void OrdenesTest::Periodo(const QString &periodo, const QString &estado)
{
    // "insert ignore" leaves an existing row and its state untouched, so calling this twice for
    // one period is harmless and cannot reopen a closed period.
    Ejecutar(QStringLiteral("insert ignore into periodos (periodo, estado) values ('%1','%2')")
                 .arg(periodo, estado));
}

QString OrdenesTest::Dependencia(const QDate &deposito, const QString &procesador)
{
    // The counter is padded to five digits: with the counter at 1 the id is "00700001", and
    // right(4) makes the employer number "0001".
    const QString id = QStringLiteral("007%1").arg(++s_siguienteOrden, 5, 10, QLatin1Char('0'));
    // Send and receive paths both point to the one folder from CarpetaBanco. An invalid deposit
    // date is stored as NULL. An empty processor gives cobro_por_recibo 0 and a NULL processor;
    // any other value gives 1 and the quoted name.
    Ejecutar(QStringLiteral("insert into dependen (id_analitica, nro_dependencia, descripcion, "
                            "f_deposito_sueldo, cobro_por_recibo, procesador_cobranza, path_envio, "
                            "nom_arch_envio, path_recepcion, nom_arch_recepcion) values "
                            "('%1','%2','Dependencia %1',%3,%4,%5,%6,'PLANILLA.TXT',%6,"
                            "'PLANRESP.TXT')")
                 .arg(id, id.right(4),
                      deposito.isValid() ? TNucleo::Q(deposito.toString(Qt::ISODate)) : "NULL",
                      procesador.isEmpty() ? "0" : "1",
                      procesador.isEmpty() ? "NULL" : TNucleo::Q(procesador),
                      TNucleo::Q(CarpetaBanco(id))));
    return id;
}

QString OrdenesTest::NroDependencia(const QString &dependencia)
{
    return Valor1("select nro_dependencia from dependen where id_analitica='" + dependencia + "'");
}

void OrdenesTest::CorteEnvio(const QString &dependencia, const QString &periodo, const QDate &fecha)
{
    Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen, periodo, envio_info) "
                            "values ('%1','%2','%3')")
                 .arg(dependencia, periodo, fecha.toString(Qt::ISODate)));
}

QString OrdenesTest::CierrePrestaciones(const QString &dependencia, const QDate &contable,
                                        const QDate &emision)
{
    QString id;
    // The voucher is written inside a transaction, and id is captured by reference so the new
    // voucher's id leaves the lambda; the branch is the employer's number read back from dependen.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_CMENSUAL");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = NroDependencia(dependencia);
        c.fechaContable = contable;
        c.fechaEmision = emision;
        c.tipoAnalitica = Def("TANA_DEPENDENCIA");
        c.idAnalitica = dependencia;
        c.tipoAlta = Def("TALTA_ORIGEN");
        c.observaciones = "Cierre Prest. Fijas";
        id = mutual->AltaComprobante(c);
    });
    return id;
}

void OrdenesTest::Habilitar(const QString &dependencia, const QString &periodo)
{
    TPeriodo p;
    p.AsignarTexto(periodo);
    // For a period of year 2004 and month 3, the send closing is dated 2004-03-03 and the close
    // gets accounting date 2004-03-28 and emission date 2004-04-01.
    const QDate primero(p.Anio(), p.Mes(), 1);
    CorteEnvio(dependencia, periodo, primero.addDays(2));
    CierrePrestaciones(dependencia, QDate(p.Anio(), p.Mes(), 28), primero.addMonths(1));
}

QString OrdenesTest::JuegoReglas(const QList<Asignacion> &asignaciones, bool activo)
{
    TServicioReglas s(*mutual);
    const QString juego =
        s.AltaJuegoReglas({QString(), kInterpreteCobranza, "Juego de prueba", activo});
    const QString regla = s.AltaRegla({QString(), juego, kInterpreteCobranza, 1});
    // Each assignment becomes its own result linked to the single rule, in list order; an empty
    // list leaves the rule with no results.
    for (const Asignacion &a : asignaciones)
        s.VincularResultado(regla, s.AltaResultado({QString(), a.tipo, a.formula, a.tipoAnalitica,
                                                    a.analitica, a.delta}));
    return juego;
}

QPair<QString, QString> OrdenesTest::CbuValida(int n)
{
    static const int pesos[13] = {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    // Adds each digit times the weight at its position. The first block keeps the remainder mod
    // 10, the second takes its complement to 10 (a remainder of 0 stays 0). For n = 1 the second
    // block is twelve zeros and a 1, so s = 1 × 3 = 3, r = 10 − 3 = 7, giving "00000000000017".
    auto digito = [](const QString &t, bool complemento) {
        int s = 0;
        for (int i = 0; i < t.size(); ++i)
            s += t[i].digitValue() * pesos[i];
        int r = s % 10;
        if (complemento && r != 0)
            r = 10 - r;
        return QString::number(r);
    };
    const QString b1 = QStringLiteral("0070123");
    const QString b2 = QStringLiteral("%1").arg(n, 13, 10, QLatin1Char('0'));
    return {b1 + digito(b1, false), b2 + digito(b2, true)};
}

QString OrdenesTest::SocioDe(const QString &dependencia, const QString &cbu1, const QString &cbu2)
{
    // "#" takes the matching half of the valid pair built from s_siguiente + 1; any other value,
    // empty included, is stored as given. The member's employer is set afterwards by an update.
    const auto valida = CbuValida(s_siguiente + 1);
    const QString id =
        Socio({}, cbu1 == "#" ? valida.first : cbu1, cbu2 == "#" ? valida.second : cbu2);
    Ejecutar("update socios set iddependencia='" + dependencia + "' where id_analitica='" + id +
             "'");
    return id;
}

std::unique_ptr<TOrdenCobranza> OrdenesTest::Orden(const QString &periodo, const QDate &fecha)
{
    // Preparar runs before the period and date change, and both changes must return an empty
    // message; the lists are loaded only afterwards, so they reflect that period and date.
    auto o = std::make_unique<TOrdenCobranza>(*mutual);
    o->Preparar(fecha);
    EXPECT_EQ(o->CambiarPeriodo(periodo), "");
    EXPECT_EQ(o->CambiarFecha(fecha), "");
    o->CargarDependencias();
    o->CargarMedios();
    o->CargarJuegosReglas();
    o->CargarOrdenesGeneradas();
    return o;
}

int OrdenesTest::IndiceDependencia(const TOrdenCobranza &o, const QString &dependencia)
{
    // Linear search by id that returns the first match, or -1 when absent, which callers check
    // with ASSERT_GE or EXPECT_GE.
    for (int i = 0; i < o.Dependencias().size(); ++i)
        if (o.Dependencias()[i].id == dependencia)
            return i;
    return -1;
}

int OrdenesTest::IndiceMedio(const TOrdenCobranza &o, const QString &tipo, const QString &id)
{
    // Analytic type and id must both match; the first match wins and -1 means none.
    for (int i = 0; i < o.Medios().size(); ++i)
        if (o.Medios()[i].tipoAnalitica == tipo && o.Medios()[i].idAnalitica == id)
            return i;
    return -1;
}
