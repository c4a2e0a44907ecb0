#pragma once
// The catalogue tables that the rest of the system reads, each described once: its key, the
// sequence of its codes, the query that lists it and the columns its maintenance form writes,
// with the kind of value of each. One generic list/get/insert/update serves them all; the value
// kinds turn what a form shows into SQL literals and back (percentages typed 12.50 are stored
// as the fraction 0.125, the processors' captions as their registered names, "[Ninguno]" as
// NULL, dates as yyyy-mm-dd).

#include "core/uMutual.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

ORBELIA_EXCEPCION(ETablaReferencia, EMutualError);
// Another user changed or removed the record since it was read: nothing was written.
ORBELIA_EXCEPCION(ERegistroModificado, ETablaReferencia);

enum class TTablaRef {
    Paises,
    Provincias,
    Localidades,
    TiposDocumento,
    ConceptosDescuento,
    MotivosAlta,
    TiposSocio,
    EstadosSocios,
    Formularios,
    TiposEmpleado,
    Bancos,
    Dependencias,
    Proveedores,
    FormasCobroPago,
};

enum class TTipoColumna {
    Texto,      // quoted, also when empty
    TextoONulo, // NULL when empty
    Booleano,   // "1" / "0"
    Fecha,      // shown dd/mm/yyyy, written yyyy-mm-dd; NULL when empty
    Importe,    // two decimals; NULL when empty
    Porcentaje, // shown as a percentage with two decimals, stored as a fraction
    Entero,     // NULL when empty
    Opciones,   // one of a list of captions, each standing for a stored value ("" = NULL)
    Fijo,       // a value the form does not show: always the given literal
};

struct TOpcionValor
{
    QString texto; // what the form shows
    QString valor; // what is stored; empty: NULL
    bool operator==(const TOpcionValor &) const = default;
};

struct TColumna
{
    QString nombre;
    TTipoColumna tipo = TTipoColumna::Texto;
    bool enModificacion = true; // also written by the update
    QString fijo;               // Fijo: the SQL literal written
    QList<TOpcionValor> opciones;
    // Opciones read from the database when the form opens: the query and its value and caption
    // columns; they follow the fixed opciones above (a "[Ninguna]" first, for instance).
    QString consultaOpciones;
    QString columnaValor;
    QString columnaTexto;
    // What a stored value that is not among the options shows ("" = nothing chosen), and the
    // notice given then ("%1" = the stored value; empty: none).
    QString textoDesconocido;
    QString noEncontrado;
    // Written NULL whenever that other column is (a number mark without its voucher type).
    QString nuloCon;
    // What a new record starts with ("": nothing, or the option standing for NULL).
    QString alEmpezar;
};

// The options a form offers, by column, when they differ from the description's.
using TOpcionesColumnas = QHash<QString, QList<TOpcionValor>>;

// What a form shows of one record: its columns' texts by column name, the key included.
using TValores = QHash<QString, QString>;

struct TTablaReferencia
{
    TTablaRef ref;
    QString entidad; // the operations' suffix: TipoSocio, Dependencia, ...
    QString tabla;
    QString clave;
    QString secuencia; // as TNucleo::SiguienteValor knows it
    int tipoId;        // TNucleo::Id3 or Id5
    QString consultaLista;
    QList<TColumna> columnas; // beyond the key, in the insert's order
    QStringList requeridas;   // what "Grabar" needs filled
    // Further condition of "Grabar" (a means with a derived voucher needs "Si" or "No").
    std::function<bool(const TValores &)> completo;
    // When set, a description another record already has is refused with this notice (%1).
    QString descripcionDuplicada;
    QStringList cacheadas; // prefixes of the service object's cached values per code
};

// The description of each table.
const TTablaReferencia &TablaReferencia(TTablaRef ref);
QList<TTablaRef> TodasLasTablas();

// ---- value encoders ----

// "12.5" or "12.50" (up to three integer digits and two decimals) -> "0.1250"; EValida "El
// porcentaje ingresado es inválido" otherwise.
QString PorcentajeAFraccion(const QString &porcentaje);
// A stored fraction "0.6000" -> "60.00"; empty stays empty.
QString FraccionAPorcentaje(const QString &fraccion);

// Tentative dates of an employer: "P+" + days after the start of the month, or "F-" + days
// before its end.
enum class TDireccionFecha { Ninguna = -1, DesdeComienzo = 0, AntesDelFin = 1 };
QStringList TextosDireccionFecha(); // "después del comienzo del mes", "antes del fin del mes"
// Empty unless both days (digits) and a direction are given.
QString CodigoFechaTentativa(const QString &dias, TDireccionFecha direccion);
QString DiasFechaTentativa(const QString &codigo);
TDireccionFecha DireccionFechaTentativa(const QString &codigo);

// The processors an employer or a bank may name, by caption; "[Ninguno]" (NULL) first.
extern const QString TEXTO_NINGUNO;
QList<TOpcionValor> ProcesadoresDependencias();
QList<TOpcionValor> ProcesadoresBancos();

// The caption of a stored value (or the column's textoDesconocido), and the stored value of a
// caption ("" when it stands for NULL or is not among the options).
QString TextoOpcion(const TColumna &c, const QString &valor, bool *conocido = nullptr);
QString ValorOpcion(const TColumna &c, const QString &texto);

// What a form shows of a stored value, and the SQL literal of what a form shows (EValida for a
// value that does not fit its kind, naming it).
QString MostrarValor(const TColumna &c, const QString &almacenado, const CMutual &m);
QString LiteralSQL(const TColumna &c, const QString &mostrado, const CMutual &m);

// Folder chooser of the collection paths: directories only, opened at the initial path (the
// root of the file system when there is none); empty when cancelled.
QString SeleccionarCarpeta(const QString &titulo, const QString &inicial);

// The generic list/get/insert/update of the catalogue tables. Each save is one unit of work.
class TServicioTablas
{
public:
    explicit TServicioTablas(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    PRecSet Listar(TTablaRef t);
    // The row, or none.
    PRecSet Obtener(TTablaRef t, const QString &codigo);
    // Inserts the record with a new code of the table's sequence; the new code.
    QString Alta(TTablaRef t, const TValores &valores, const TOpcionesColumnas &opciones = {});
    // Writes the columns the update writes, unless the row no longer holds antes (the values
    // read, as stored): then ERegistroModificado and nothing is written.
    bool Modificar(TTablaRef t, const QString &codigo, const TValores &valores,
                   const TValores &antes, const TOpcionesColumnas &opciones = {});
    // The column's options as the database holds them now (fixed ones first).
    QList<TOpcionValor> CargarOpciones(const TColumna &c);
    // The analytic type an account proposes for the means that use it (empty: none).
    QString TipoAnaliticaDeCuenta(const QString &cuenta);

private:
    // The SQL literal of every column, by name (EValida for a value that does not fit).
    QHash<QString, QString> Literales(const TTablaReferencia &t, const TValores &valores,
                                      const TOpcionesColumnas &opciones) const;
    void VerificarDescripcionUnica(const TTablaReferencia &t, const QString &codigo,
                                   const QString &descripcion);
    void OlvidarCacheadas(const TTablaReferencia &t, const QString &codigo);
    CMutual &m;
};

// The row as stored, by column name (key included).
TValores ValoresAlmacenados(const TTablaReferencia &t, const cRecSet *fila);
