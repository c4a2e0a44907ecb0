#pragma once
// The two-list assignment pattern: items of a chooser's choice either unassigned or assigned,
// moved between the lists with ">>" and "<<", each carrying its pending state until "Grabar"
// writes every change as one unit of work. Used by the means allowed on each screen and the
// employers served by each installation place.

#include "tables/UTablasReferencia.h"

#include <functional>

enum class TEstadoAsignacion { Ignorar, Alta, Baja, Modificacion };
// "IGNOR", "ALTA", "BAJA", "MODIF".
QString TextoEstado(TEstadoAsignacion estado);

// A list that could not be read: what could not be done, and why. The loading goes on.
using TAlFallarCarga = std::function<void(const QString &queNoSePudo, const std::exception &)>;

struct TItemAsignacion
{
    QString id;
    QString texto;
    TEstadoAsignacion estado = TEstadoAsignacion::Ignorar;
    QHash<QString, QString> datos;    // what the assignment stores besides its key
    QHash<QString, QString> original; // the data as read
};

// A save that failed: nothing was written. Paso: 0 the deletions, 1 the inserts and updates.
class EGrabacionAsignaciones : public ETablaReferencia
{
public:
    EGrabacionAsignaciones(int paso, const QString &mensaje)
        : ETablaReferencia(mensaje), m_paso(paso)
    {
    }
    int Paso() const { return m_paso; }

private:
    int m_paso;
};

class TDosListas
{
public:
    void Cargar(QList<TItemAsignacion> libres, QList<TItemAsignacion> asignados);
    void Limpiar() { Cargar({}, {}); }
    const QList<TItemAsignacion> &Libres() const { return m_libres; }
    const QList<TItemAsignacion> &Asignados() const { return m_asignados; }

    // ">>" and "<<": the index the item takes in the other list. An item moved back where it
    // was read returns to IGNOR (or MODIF when its data were changed meanwhile).
    int Asignar(int indiceLibre);
    int Quitar(int indiceAsignado);
    // New data of an assigned item; an unchanged item becomes MODIF.
    void CambiarDatos(int indiceAsignado, const QHash<QString, QString> &datos);
    bool HayPendientes() const;

    struct TPasos
    {
        std::function<void(const TItemAsignacion &)> baja;
        std::function<void(const TItemAsignacion &)> alta;
        std::function<void(const TItemAsignacion &)> modificacion;
    };
    // One unit of work: every unassigned item in BAJA deleted, then every assigned item in
    // ALTA inserted and in MODIF updated. After the commit each returns to IGNOR; a failure
    // raises EGrabacionAsignaciones naming its pass and leaves the states pending.
    void Grabar(TNucleo &nucleo, const TPasos &pasos);

private:
    QList<TItemAsignacion> m_libres;
    QList<TItemAsignacion> m_asignados;
};

// ---- means of collection/payment allowed on each screen ----

struct TDatosFormaOpcion
{
    QString signo;   // "P", "N", "I"; empty: not chosen
    QString tope;    // amount, "0.00" = no limit
    QString control; // a CONT_... definition's value; empty: not chosen
    QString leyenda;
    bool operator==(const TDatosFormaOpcion &) const = default;
    bool Completo() const;
};

struct TOpcionElegible
{
    QString valor;
    QString texto;
};

class TEdicionFormasPorOpcion
{
public:
    explicit TEdicionFormasPorOpcion(CMutual &mutual);

    static QList<TOpcionElegible> Signos(); // Positivo P, Negativo N, Ignorar I
    // Anterior, Posterior, Igual, Ignorar with the values of CONT_ANTE ... CONT_IGNOR.
    const QList<TOpcionElegible> &Controles() const { return m_controles; }

    // The date controls' definitions, read once on opening.
    void CargarControles();
    // The screens that use means of collection/payment.
    void CargarOpciones();
    const QList<TOpcionElegible> &Opciones() const { return m_opciones; }
    // The means of the screen, assigned and not (every pending change is dropped).
    void Elegir(int indice, const TAlFallarCarga &alFallar);
    int Opcion() const { return m_opcion; }
    TDosListas &Listas() { return m_listas; }

    static TDatosFormaOpcion Datos(const TItemAsignacion &item);
    // Stores the data into the assigned item. A limit that is not an amount or contradicts
    // the sign raises EValida "El importe ingresado es inválido" and changes nothing.
    void CambiarDatos(int indiceAsignado, const TDatosFormaOpcion &datos);
    // Every assigned means has its sign, limit, date control and legend.
    bool PuedeGrabar() const;
    void Grabar();

private:
    CMutual &m;
    QList<TOpcionElegible> m_controles;
    QList<TOpcionElegible> m_opciones;
    int m_opcion = -1;
    TDosListas m_listas;
};

// ---- employers served by each installation place ----

class TEdicionDependenciasPorLugar
{
public:
    explicit TEdicionDependenciasPorLugar(CMutual &mutual);

    void CargarLugares();
    const QStringList &Lugares() const { return m_lugares; }
    // A place of three characters (a new one joins the chooser) and its lists; false, with the
    // lists emptied, for any other code.
    bool Elegir(const QString &lugar, const TAlFallarCarga &alFallar);
    const QString &Lugar() const { return m_lugar; }
    TDosListas &Listas() { return m_listas; }
    void Grabar();

private:
    CMutual &m;
    QStringList m_lugares;
    QString m_lugar;
    TDosListas m_listas;
};
