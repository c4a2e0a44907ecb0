/*
 * Maps the service object's record sets into lists of TEjercicio and TPeriodoContable, and writes
 * changes to years and periods. Modifications and removals first call VerificarEjercicio or
 * VerificarPeriodo. These read the stored row with select ... for update and raise
 * EEjercicioModificado when the row is gone or a compared column differs; only after that do they
 * write. Inserts go straight to the service object. ExisteCierrePrestaciones answers a separate
 * question: whether a month-close voucher exists for a period and branch.
 */
#include "accounting/UServicioContabilidad.h"

#include "core/uPeriodo.h"
#include "data/uSQL.h"

namespace {

// Reads a column of the current row by name, given as a Latin-1 C string.
QString Texto(const cRecSet *f, const char *columna)
{
    return f->Valor(QLatin1String(columna));
}

} // namespace

QList<TEjercicio> TServicioContabilidad::Ejercicios()
{
    QList<TEjercicio> r;
    const PRecSet filas = m.ListarEjercicios();
    // Walks the chained rows in the order the listing returns them. cierre is true only when the
    // column holds exactly "1".
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({Texto(f, "ejercicio"), Texto(f, "periodo_desde"), Texto(f, "periodo_hasta"),
                  Texto(f, "estado"), Texto(f, "estado_descripcion"),
                  Texto(f, "cierre") == QLatin1String("1")});
    return r;
}

QList<TPeriodoContable> TServicioContabilidad::PeriodosEjercicio(const QString &ejercicio)
{
    QList<TPeriodoContable> r;
    const PRecSet filas = m.ListarPeriodosEjercicio(ejercicio);
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({Texto(f, "periodo"), Texto(f, "estado"), Texto(f, "ejercicio")});
    return r;
}

QString TServicioContabilidad::EstadoEjercicioNuevo()
{
    return m.Definicion(QStringLiteral("ESTEJ_ABIERTO"));
}

QString TServicioContabilidad::DescripcionEstado(const QString &estado)
{
    return m.DescripcionEstadoEjercicio(estado);
}

void TServicioContabilidad::AltaEjercicio(const TEjercicio &e)
{
    m.AltaEjercicio(e.nombre, e.desde, e.hasta, e.estado);
}

void TServicioContabilidad::VerificarEjercicio(const TEjercicio &leido)
{
    // Compared after reading the row under its lock, not through the UPDATE's WHERE: the
    // connection counts changed rows, so writing back what the row holds would count none.
    const PRecSet f = m.Consultar(QStringLiteral("select periodo_desde, periodo_hasta, estado "
                                                 "from ejercicios where ejercicio=%1 for update")
                                      .arg(m.Q(leido.nombre)));
    // A null record set (no row) and any difference in range or state both count as a change. The
    // name is the key and is not compared; estadoDescripcion and cierre are not compared either.
    if (!f || Texto(f.get(), "periodo_desde") != leido.desde ||
        Texto(f.get(), "periodo_hasta") != leido.hasta || Texto(f.get(), "estado") != leido.estado)
        throw EEjercicioModificado(QStringLiteral("Otro usuario modificó o eliminó el ejercicio "
                                                  "%1; vuelva a leer los ejercicios")
                                       .arg(leido.nombre));
}

void TServicioContabilidad::VerificarPeriodo(const TPeriodoContable &leido)
{
    const PRecSet f =
        m.Consultar(QStringLiteral("select estado, ejercicio from periodos where periodo=%1 for "
                                   "update")
                        .arg(m.Q(leido.periodo)));
    // The stored state and year must both match what was read; the key is the period itself.
    if (!f || Texto(f.get(), "estado") != leido.estado ||
        Texto(f.get(), "ejercicio") != leido.ejercicio)
        throw EEjercicioModificado(QStringLiteral("Otro usuario modificó o eliminó el período "
                                                  "%1; vuelva a leer los ejercicios")
                                       .arg(PeriodoAMesAnio(leido.periodo)));
}

void TServicioContabilidad::ModificarEjercicio(const TEjercicio &leido, const TEjercicio &nuevo)
{
    VerificarEjercicio(leido);
    // The WHERE uses the name as read, so a rename updates the same row. estado goes through
    // ValorONulo, while the other values go through m.Q.
    m.Ejecutar(QStringLiteral("update ejercicios set ejercicio=%1, periodo_desde=%2, "
                              "periodo_hasta=%3, estado=%4 where ejercicio=%5")
                   .arg(m.Q(nuevo.nombre), m.Q(nuevo.desde), m.Q(nuevo.hasta),
                        ValorONulo(nuevo.estado), m.Q(leido.nombre)));
    // Periods are moved to the new name only on a rename, matched by the old one. For example,
    // renaming "2023" to "2023/24" updates every period whose ejercicio is "2023".
    if (nuevo.nombre != leido.nombre)
        m.Ejecutar(QStringLiteral("update periodos set ejercicio=%1 where ejercicio=%2")
                       .arg(m.Q(nuevo.nombre), m.Q(leido.nombre)));
}

void TServicioContabilidad::BorrarEjercicio(const TEjercicio &leido)
{
    VerificarEjercicio(leido);
    // Periods another workstation closed since the year was read stop the removal; those it
    // added open go with the year.
    const QString cerrados =
        m.ConsultarValor(QStringLiteral("select count(*) from periodos where ejercicio=%1 and "
                                        "estado='C'")
                             .arg(m.Q(leido.nombre)));
    // Any closed period refuses the removal, and nothing has been deleted at that point. Periods
    // are deleted first, then the year.
    if (cerrados.toInt() > 0)
        throw EContabilidadError(
            QStringLiteral("No se puede eliminar un ejercicio con periodos cerrados"));
    m.BorrarPeriodosEjercicio(leido.nombre);
    m.BorrarEjercicio(leido.nombre);
}

void TServicioContabilidad::AltaPeriodo(const TPeriodoContable &p)
{
    m.AltaPeriodo(p.periodo, p.estado, p.ejercicio);
}

void TServicioContabilidad::ModificarPeriodo(const TPeriodoContable &leido,
                                             const TPeriodoContable &nuevo)
{
    VerificarPeriodo(leido);
    // Only the state and the year are written; the period key stays as read.
    m.ModificarPeriodo(leido.periodo, nuevo.estado, nuevo.ejercicio);
}

void TServicioContabilidad::BorrarPeriodo(const TPeriodoContable &leido)
{
    VerificarPeriodo(leido);
    m.BorrarPeriodo(leido.periodo);
}

bool TServicioContabilidad::ExisteCierrePrestaciones(const QString &periodo,
                                                     const QString &nroDependencia)
{
    bool ok = false;
    // Counts the vouchers of the TCOM_CMENSUAL type with letter LCOM_SINLETRA, at branch
    // nroDependencia, whose fecha_contable falls in the period and that pass CondVigente for alias
    // c.
    const qint64 n =
        m.ConsultarValor(
             QStringLiteral("select count(*) from comprobantes c where c.id_tipo_comprob=") +
             m.Q(m.Definicion(QStringLiteral("TCOM_CMENSUAL"))) +
             QStringLiteral(" and c.letra_comprob=") +
             m.Q(m.Definicion(QStringLiteral("LCOM_SINLETRA"))) +
             QStringLiteral(" and c.nro_sucursal=") + m.Q(nroDependencia) +
             QStringLiteral(" and ") +
             m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) +
             QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")))
            .toLongLong(&ok);
    // A result that does not parse as a number raises, instead of being read as no close.
    if (!ok)
        throw EMutualError(QStringLiteral("Error inesperado"));
    return n > 0;
}
