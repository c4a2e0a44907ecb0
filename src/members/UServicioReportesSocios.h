#pragma once
// The statements of the member reports: one member's data for the complete report, and the
// parametrised report's member list with each member's debt at a cut date.
//
// The parametrised report reads the list in pages so that memory does not grow with the
// number of members: the list is first numbered, in report order, into the temporary table
// SOCIOSREPORTETMP of the connection; the debts of those members are computed in two grouped
// statements into DEUDADEVENGADATMP and DEUDACONTABLETMP; each page then joins them by number
// range. TerminarListado drops the three tables (also after a failure).

#include "core/uMutual.h"

#include <QDate>

class TServicioReportesSocios
{
public:
    explicit TServicioReportesSocios(CMutual &mutual) : m(mutual) {}

    // One row with the member's data and the descriptions of its codes, or none.
    PRecSet ConsultarDatosReporteSocio(const QString &codigo);

    // Numbers the members to list, in report order (employer description, surname, name,
    // code): those of the employer with that description when it is not empty, only members
    // without a leaving date with soloActivos. Returns how many.
    int PrepararListado(const QString &dependencia, bool soloActivos);
    // The debts at the cut date of the members numbered (see DeudaDevengada and DeudaContable
    // in the .cpp); without this call the pages carry no debt.
    void CalcularDeudas(const QDate &corte);
    // Up to cantidad members numbered after desde, in order, with the columns "orden",
    // "id_analitica", "apellido", "nombre", "tipo_documento" (abbreviation),
    // "nro_documento", "fecha_nacimiento", "sexo", "domicilio", "localidad" (description),
    // "codigo_postal", "telefono_p", "celular", "email", "dependencia" (description),
    // "legajo", "lugar_trabajo", "telefono_l", "cuil", "sueldobruto", "referencia",
    // "fecha_certificacion", "cbu1", "cbu2", "cobra_adelanto", "fecha_ingreso", "fecha_baja",
    // "observaciones", "aprobado", "codigo_cobranza", "deuda_devengada" and "deuda_contable"
    // (empty when the member has no such debt row).
    PRecSet PaginaListado(int desde, int cantidad);
    // Drops the listing's temporary tables; never raises.
    void TerminarListado() noexcept;

    // The two debt statements over the members that the join and condition given select
    // (over socios s), grouped by member: "id_analitica" and "importe" / "saldo". Public so
    // that the benchmark can time them on their own.
    QString SqlDeudaDevengada(const QString &unionSocios, const QString &condicion,
                              const QDate &corte);
    QString SqlDeudaContable(const QString &unionSocios, const QString &condicion,
                             const QDate &corte);

private:
    CMutual &m;
};
