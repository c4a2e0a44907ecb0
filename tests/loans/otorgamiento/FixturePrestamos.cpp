/*
 * Builds the shared loan fixture. SetUpTestSuite writes, once per suite, the employers, members,
 * plans, a bank with a chequebook, the receipt and bank employers' current cuts and a run of open
 * periods. SetUp writes the INI with the branch and binds a fresh means-of-payment logic to the
 * typed dialogs, which Abrir then gives each loan form. Pagar queues one typed attempt before
 * assigning a means, so the dialog finds it, and Lineas reads back the accounting lines. TearDown
 * removes what tests write, keeping the suite's data.
 */
#include "FixturePrestamos.h"

#include "core/uPeriodo.h"
#include "members/UServicioSocios.h"

#include <QFile>

void PrestamosTest::SetUpTestSuite()
{
    // The database must exist before the script at the end of this method runs on it.
    CrearBase();
    // The cut on the 28th of every month: today's loans fall in this month's cut.
    QString sql = QStringLiteral(
        "insert into dependen (id_analitica, descripcion, f_tent_corte, f_tent_envio, "
        "f_tent_cierre_cob, gastos_fijos, gastos_porcent, cobro_por_recibo, cobro_por_banco, "
        "vgac) values "
        "('00190001', 'SIN GASTOS', 'P+28', 'F+05', 'F+20', 0, 0, 0, 1, 0),"
        "('00190002', 'CON GASTOS', 'P+28', 'F+05', 'F+20', 5.00, 0.10, 0, 1, 0),"
        "('00190003', 'POR RECIBO', 'P+28', 'F+05', 'F+20', 0, 0, 1, 0, 0),"
        "('00190004', 'POR BANCO', 'P+28', 'F+05', 'F+20', 0, 0, 1, 1, 0);"
        "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, nivel, "
        "aprobado, a_orden_de) values "
        "('00200001', 'O''BRIEN', 'MUÑOZ', 'O''BRIEN, MUÑOZ', '00190001', 5, 2000.00, "
        "'O''BRIEN MUÑOZ'),"
        "('00200002', 'GASTOS', 'ANA', 'GASTOS, ANA', '00190002', 5, 2000.00, NULL),"
        "('00200003', 'RECIBO', 'EVA', 'RECIBO, EVA', '00190003', 5, 2000.00, NULL),"
        "('00200004', 'BANCO', 'LUZ', 'BANCO, LUZ', '00190004', 5, 2000.00, NULL),"
        "('00200005', 'SINCUPO', 'LEO', 'SINCUPO, LEO', '00190001', 5, 0.00, NULL);"
        "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
        "induccion, especial, ignorar_gastos_intereses) values "
        "('P12', 'Personal 12 cuotas', 'D', 1, 1, 12, 0.60, 1.00, 0, 0),"
        "('P12M', 'Medio 12 cuotas', 'D', 1, 1, 12, 0.60, 0.50, 0, 0),"
        "('P3S', 'Sin interés 3 cuotas', 'D', 1, 1, 3, 0.50, 1.00, 0, 1),"
        "('PESP', 'Especial 6 cuotas', 'D', 1, 1, 6, 0.30, 1.00, 1, 0),"
        "('PNIV', 'Nivel alto', 'D', 9, 1, 6, 0.30, 1.00, 0, 0),"
        "('PUSU', 'Usuario alto', 'D', 1, 9, 6, 0.30, 1.00, 0, 0),"
        "('PC', 'Compra', 'C', 1, 1, 6, 0.30, 1.00, 0, 0);"
        "insert into bancos (id_analitica, descripcion, permite_emitir_cheques) values "
        "('00300001', 'BANCO DEL SUR', 1);"
        "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, id_tipo_comprob, "
        "nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, prox_nro) values "
        "('CHQ001', 'BCO', '00300001', 'CHQ', '1', 'MANUAL', 'A', 1000, 1099, 1, 1000);");
    // The cut of today's loans was sent yesterday and closes tomorrow.
    const QDate hoy = QDate::currentDate();
    // After the 28th the cut has passed, so the next month's period is used. On the 30th of a
    // month the cut falls next month; on the 15th, this month.
    const QString periodoCorte = TPeriodo(hoy.day() > 28 ? hoy.addMonths(1) : hoy).Texto();
    // Only the receipt and bank employers get a cut here; TearDown deletes cuts of the other two,
    // which tests add themselves.
    for (const char *dep : {"00190003", "00190004"})
        sql += QStringLiteral("insert into cortes_dependencias (id_dependen, periodo, "
                              "envio_info, cierre_cob) values ('%1', '%2', '%3', '%4');")
                   .arg(dep, periodoCorte, hoy.addDays(-1).toString("yyyy-MM-dd"),
                        hoy.addDays(1).toString("yyyy-MM-dd"));
    // This month and the next ones open.
    TPeriodo p(QDate::currentDate());
    // The run starts one month back, so 16 periods cover last month, this month and the fourteen
    // after it.
    p.MesAnterior();
    for (int i = 0; i < 16; ++i, p.SiguienteMes())
        sql += QStringLiteral("insert into periodos (periodo, estado) values ('%1', 'A');")
                   .arg(p.Texto());
    // Every insert, including the generated ones, goes in one script.
    base->EjecutarScript(sql);
}

void PrestamosTest::SetUp()
{
    // The base SetUp runs first; the folder and mutual used below come from it.
    ServicioTest::SetUp();
    QFile ini(carpeta.filePath(QStringLiteral("ORBELIA.INI")));
    // ASSERT returns from SetUp on failure, leaving formas unset.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
    ini.close();
    formas = std::make_unique<TAsignarFormasCobroPagoPrestamo>(*mutual);
    // The dialogs must be set before Asociar, because later assignments answer through them.
    formas->Dialogos = &dialogos;
    formas->Asociar();
}

// EXPECT instead of ASSERT, since ASSERT only works in functions returning void. A member not
// found still yields a form, and the test goes on with the failure recorded.
std::unique_ptr<TOtorgamientoPrestamo> PrestamosTest::Abrir(const QString &socio, bool especiales)
{
    std::shared_ptr<cSocio> s = TServicioSocios(*mutual).CargarSocio(socio);
    EXPECT_TRUE(s);
    auto o = std::make_unique<TOtorgamientoPrestamo>(*mutual, s);
    o->Formas = formas.get();
    o->Especiales = especiales;
    EXPECT_TRUE(o->Iniciar());
    return o;
}

// Index of the first plan with that id in the form's list, or -1 when the form does not offer it.
int PrestamosTest::Plan(const TOtorgamientoPrestamo &o, const QString &id) const
{
    for (int i = 0; i < o.Planes().size(); ++i)
        if (o.Planes()[i].idPlan == id)
            return i;
    return -1;
}

void PrestamosTest::Pagar(const QString &forma, const QString &importe, const QString &numero)
{
    // No break, so the last means with that id is used; a missing id fails and returns before
    // anything is queued.
    int indice = -1;
    for (int i = 0; i < formas->Formas.size(); ++i)
        if (formas->Formas[i].idForma == forma)
            indice = i;
    ASSERT_GE(indice, 0) << forma.toStdString();
    // The attempt is queued before AsignarForma because PedirDatos consumes the queue front to
    // back. Its pair order is (number, amount).
    dialogos.intentos.push_back({numero, importe});
    formas->AsignarForma(indice);
}

QStringList PrestamosTest::Lineas(const QString &id)
{
    QStringList r;
    auto filas = mutual->Consultar(
        "select nro_pase, id_cuenta_contable, debe_haber, importe, cuota, apl_cuota, "
        "detalle_impresion from asientos where comprob_origen='" +
        id + "' order by nro_pase");
    // One text per line by pass number; the fifth field is apl_cuota, and cuota is selected but
    // not printed.
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(f->Valor("nro_pase"), f->Valor("id_cuenta_contable"), f->Valor("debe_haber"),
                      f->Valor("importe"), f->Valor("apl_cuota"));
    return r;
}

void PrestamosTest::TearDown()
{
    // Deletes only these employers' cuts, so the receipt and bank cuts from SetUpTestSuite outlive
    // each test.
    ServicioTest::TearDown();
    base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                         "tasas_prestamo; delete from cheques_emitidos_analiticas; delete from "
                         "cortes_dependencias where id_dependen in ('00190001', '00190002');");
}
