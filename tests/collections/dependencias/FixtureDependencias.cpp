/*
 * Builds the rows the payroll tests need straight in the database (employers, their members, plans
 * and plan news) and hands out processors tied to one employer. Dependencia, SocioDe and Plan each
 * take the next value of one shared counter, so every id they return is new and later helpers can
 * refer to it. ProcesadorDep comes first: it fixes the employer list and the file choice.
 * CargarDep then adds the not-applied handler and loads. Novedades and LineasCuenta read back what
 * a generation or posting left in the tables.
 */
#include "FixtureDependencias.h"

#include <QDir>

QString DependenciasTest::Dependencia(const QString &procesador, const QString &codigo,
                                      const QString &envio)
{
    // The counter is padded with zeros to five digits after a fixed prefix, so with the counter at
    // 41 the id is "00800042".
    const QString id = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    // The receive folder reuses %4, so an employer sends and receives in the same folder, and the
    // answer is always named RESP.TXT.
    Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion, procesador_cobranza, "
                            "codigo_prestaciones, path_envio, nom_arch_envio, path_recepcion, "
                            "nom_arch_recepcion, f_deposito_sueldo) values ('%1','Dependencia "
                            "%1','%2',%3,%4,%5,%4,'RESP.TXT', NULL)")
                 .arg(id, procesador, TNucleo::Q(codigo), TNucleo::Q(CarpetaDep(id)),
                      TNucleo::Q(envio)));
    return id;
}

QString DependenciasTest::CarpetaDep(const QString &dep) const
{
    // Each employer gets its own subfolder of the test's folder, so files from two employers in
    // one test never collide.
    return QDir(carpeta.path()).filePath("dep" + dep);
}

QString DependenciasTest::EnCarpeta(const QString &dep, const QString &nombre) const
{
    return QDir(CarpetaDep(dep)).filePath(nombre);
}

QString DependenciasTest::SocioDe(const QString &dep, const DatosSocio &d)
{
    const QString id = QStringLiteral("005%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    // The first name is always JUAN and the description is "surname, JUAN". A member marked deBaja
    // gets a fixed past leaving date, while any other member gets NULL. The salary goes in
    // unquoted, as a number.
    Ejecutar(QStringLiteral("insert into socios (id_analitica, apellido, nombre, descripcion, "
                            "iddependencia, legajo, nro_documento, id_tipo_documento, cuil, "
                            "sueldobruto, fecha_baja) values ('%1',%2,'JUAN',%3,'%4',%5,%6,%7,%8,"
                            "%9,%10)")
                 .arg(id, TNucleo::Q(d.apellido), TNucleo::Q(d.apellido + ", JUAN"), dep,
                      TNucleo::Q(d.legajo), TNucleo::Q(d.documento), TNucleo::Q(d.tipoDocumento),
                      TNucleo::Q(d.cuil), d.sueldo)
                 .arg(d.deBaja ? QStringLiteral("'2020-01-01'") : QStringLiteral("NULL")));
    return id;
}

QString DependenciasTest::Plan(const QString &dep, const QString &codigo, const QString &cuenta,
                               const QString &factor, const QString &alta, const QString &baja)
{
    const QString id = QStringLiteral("007%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    // The plan is tied to the employer through the 'DEP' analytic type. An empty account or factor
    // is written as NULL. Alta and baja are pasted in as numbers.
    Ejecutar(QStringLiteral("insert into planes (idplan, descripcion, id_tipo_analitica, "
                            "id_analitica, id_cuenta_contable, codigo_prestacion, factor_sueldo, "
                            "valor_alta, valor_baja) values ('%1','Plan %2','DEP','%3',%4,%5,%6,"
                            "%7,%8)")
                 .arg(id, codigo, dep, cuenta.isEmpty() ? "NULL" : TNucleo::Q(cuenta),
                      TNucleo::Q(codigo), factor.isEmpty() ? "NULL" : factor, alta, baja));
    return id;
}

void DependenciasTest::Novedad(const QString &socio, const QString &plan, const QString &operacion,
                               const QDate &inicio, const QString &enviada)
{
    // An empty enviada leaves id_comprob_envio NULL, which the Garrahan tests treat as a news item
    // still to be sent.
    Ejecutar(QStringLiteral("insert into novedades_prestaciones (id_socio, id_plan, operacion, "
                            "fecha_inicio, id_comprob_envio) values ('%1','%2','%3','%4',%5)")
                 .arg(socio, plan, operacion, inicio.toString("yyyy-MM-dd"),
                      enviada.isEmpty() ? "NULL" : TNucleo::Q(enviada)));
}

int DependenciasTest::Novedades(const QString &condicion)
{
    // The condition is pasted into the SQL as written. The default "1" counts every news row.
    return Valor1("select count(*) from novedades_prestaciones where " + condicion).toInt();
}

std::unique_ptr<TProcesadorCobranzaDependencia>
DependenciasTest::ProcesadorDep(const QString &nombre, const QString &dep, const QDate &fecha,
                                const QString &periodo)
{
    auto p = TProcesadorCobranzaFactory::CrearProcesador(nombre);
    auto *d = dynamic_cast<TProcesadorCobranzaDependencia *>(p.get());
    EXPECT_NE(d, nullptr);
    // The factory's pointer gives up ownership before q takes the same object as the derived type,
    // so only one owner ever deletes it.
    p.release();
    std::unique_ptr<TProcesadorCobranzaDependencia> q(d);
    Preparar(*q, dep, fecha, periodo);
    // Only this employer is offered, so a run never touches other employers made earlier in the
    // test.
    q->OnObtenerDependencias = [dep](QStringList &l) { l << dep; };
    // The path argument is left unchanged and true is returned, so every file is taken as
    // proposed. Only the dialog title is recorded.
    q->OnBuscarArchivo = [this](QString &, const QString &, const QString &titulo,
                                const QString &) {
        titulos << titulo;
        return true;
    };
    return q;
}

QList<TRegistroCobranza> DependenciasTest::CargarDep(TProcesadorCobranzaDependencia &p)
{
    // The list is cleared first, so after each load it holds only that load's not-applied lines.
    noAplicados.clear();
    p.OnRegistroNoAplicado = [this](const TRegistroNoAplicado &r) { noAplicados << r; };
    return Cargar(p);
}

QStringList DependenciasTest::LineasCuenta(const QString &comprob, const QString &cuenta)
{
    // Each line reads like "H 150.00 00500001", in posting order (nro_pase).
    auto filas =
        bd->Consultar("select concat(debe_haber,' ',importe,' ',id_analitica) as l from "
                      "asientos where comprob_origen='" +
                      comprob + "' and id_cuenta_contable='" + cuenta + "' order by nro_pase");
    QStringList l;
    // The record set is walked as a chain through Siguiente until it ends.
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        l << f->Valor("l");
    return l;
}
