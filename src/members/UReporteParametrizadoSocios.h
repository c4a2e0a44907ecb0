#pragma once
// The parametrised member report: one spreadsheet row per member with the columns the user
// chose, optionally each member's debt at the end of a month with subtotals per employer and
// overall. TReporteParametrizadoSocios places the cells; the form only copies its check boxes
// into TOpcionesReporteSocios and runs it on a worker behind a progress window.
//
// The cells go to an IDestinoReporte: the workbook (GenerarLibro) or, in tests, memory. Rows
// are written top to bottom and a row is decided before it is written, so the workbook is
// written in rows-in-order mode and memory does not grow with the number of members.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

// The columns, in the order in which they are written.
enum class TColumnaReporte {
    IdAnalitica,
    Apellido,
    Nombre,
    TipoDocumento,
    NumeroDocumento,
    FechaNacimiento,
    Sexo,
    Domicilio,
    Localidad,
    CodigoPostal,
    TelefonoParticular,
    Celular,
    Email,
    Dependencia,
    Legajo,
    LugarTrabajo,
    TelefonoLaboral,
    CUIL,
    SueldoBruto,
    Referencia,
    FechaCertificacion,
    CBU,
    CobraAdelanto,
    FechaIngreso,
    FechaBaja,
    Observaciones,
    Aprobado,
    DeudaDevengada,
    DeudaHaberes,
    DeudaDebitoAutomatico,
    DeudaContable,
};
constexpr int kColumnasReporte = int(TColumnaReporte::DeudaContable) + 1;

struct TDescripcionColumna
{
    TColumnaReporte columna;
    QString nombre;  // the check box is "chDato" + nombre
    QString caption; // of its check box
    QString titulo;  // header of the column
    bool deuda;      // one of the four debt columns, listed under the debt filter
};

// Every column, in table order.
const QList<TDescripcionColumna> &ColumnasReporte();

// "Enero" … "Diciembre", as the month list shows them.
const QStringList &MesesReporte();

// The debt at the cut date split into what the payroll deduction and the automatic debit
// collect, by the member's approved amount and collection code.
struct TRepartoDeuda
{
    Currency haberes;
    Currency debitoAutomatico;
};
TRepartoDeuda RepartirDeuda(Currency deuda, Currency aprobado, const QString &codigoCobranza);

struct TOpcionesReporteSocios
{
    std::array<bool, kColumnasReporte> columnas{}; // indexed by TColumnaReporte
    bool soloActivos = true;                       // "Socios activos"
    bool filtrarDependencia = false;               // "Dependencia"
    QString dependencia;                           // its description
    bool conDeuda = false;                         // "Deuda"
    bool soloConDeuda = false;                     // "Listar Solo Socios Con Deuda"
    int mes = 1;                                   // 1 to 12
    int anio = 2000;

    void Marcar(TColumnaReporte c, bool si = true) { columnas[size_t(c)] = si; }
    // Chosen and written: the debt columns only with the debt filter.
    bool Escribe(TColumnaReporte c) const;
    // The last day of the chosen month.
    QDate FechaCorte() const;
    // What stops the report from starting ("Debe seleccionar una dependencia"), or empty.
    QString Verificar() const;
};

// Where the cells go. Rows and columns from 1.
class IDestinoReporte
{
public:
    virtual ~IDestinoReporte() = default;
    virtual void Texto(int fila, int columna, const QString &texto) = 0;
    // A date cell shown "dd/mm/yyyy"; an invalid date leaves the cell blank.
    virtual void Fecha(int fila, int columna, const QDate &fecha) = 0;
    virtual void Importe(int fila, int columna, Currency importe) = 0;
};

class TReporteParametrizadoSocios
{
public:
    // After each member (and once before the first), with how many were done out of how many;
    // answering false stops the report between two members.
    using TAlAvanzar = std::function<bool(int hechos, int total)>;

    explicit TReporteParametrizadoSocios(CMutual &mutual) : m(mutual) {}

    // Members read per statement: the rows in flight.
    int filasPorLectura = 500;

    // Writes the whole report; false when it was stopped. A failure raises (the database's
    // through the service object's errors). The listing's temporary tables are dropped on
    // every path.
    bool Generar(const TOpcionesReporteSocios &opciones, IDestinoReporte &destino,
                 const TAlAvanzar &alAvanzar = {});
    // The report in a new workbook of three sheets, written on the first ("Hoja1") and saved
    // under ruta only when it ends: stopped or failed, nothing is left and a file that was
    // there stays as it was. Raises EPlanilla when the file cannot be written.
    bool GenerarLibro(const TOpcionesReporteSocios &opciones, const QString &ruta,
                      const TAlAvanzar &alAvanzar = {});

private:
    CMutual &m;
};
