#pragma once
// The rules of the screen "Ejercicios y Periodos", without widgets: the fiscal years and the
// periods read so far, each row with its pending state, the checks of every edit with the
// message the screen shows, and the save of every pending change as one unit of work. Nothing
// is stored until Grabar; the rows change only after its commit, so a failed save can be
// retried as it stands.

#include "accounting/UServicioContabilidad.h"

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

// What a row does when the changes are saved.
enum class TEstadoFila : char {
    SinCambios = '0',
    Alta = '1',
    Modificacion = '2',
    Baja = '3',     // a stored row, deleted on saving
    BajaNueva = '4' // added since the last save: nothing is stored for it
};

QChar TextoEstadoFila(TEstadoFila estado);

struct TFilaEjercicio
{
    TEjercicio ejercicio; // as the screen shows it
    TEjercicio leido;     // as stored when read; empty for a row added here
    TEstadoFila estado = TEstadoFila::SinCambios;

    bool Visible() const { return estado != TEstadoFila::Baja && estado != TEstadoFila::BajaNueva; }
    QString Desde() const; // "mm/yyyy"
    QString Hasta() const; // "mm/yyyy"
    QString NombreLeido() const { return leido.nombre; }
};

struct TFilaPeriodo
{
    TPeriodoContable periodo;
    TPeriodoContable leido;
    TEstadoFila estado = TEstadoFila::SinCambios;

    bool Visible() const { return estado != TEstadoFila::Baja && estado != TEstadoFila::BajaNueva; }
    QString Nombre() const; // "mm/yyyy"
    bool Abierto() const { return periodo.estado == QLatin1String("A"); }
};

// "mm/yyyy" as "yyyymm"; EValida with the period's own message when it is not a month.
QString PeriodoDeMesAnio(const QString &mesAnio);

class TEdicionEjercicios
{
public:
    explicit TEdicionEjercicios(CMutual &mutual);

    // Reads the years afresh; no year is selected and no period is read. Raises (the screen
    // says "No se pudieron cargar los ejercicios").
    void Cargar();

    const QList<TFilaEjercicio> &Ejercicios() const { return m_ejercicios; }
    const QList<TFilaPeriodo> &Periodos() const { return m_periodos; }
    // Indices of the years shown, in list order.
    QList<int> EjerciciosVisibles() const;
    // Indices of the selected year's periods shown, by period.
    QList<int> PeriodosVisibles() const;

    // Selects a year (-1: none) and reads its stored periods again; rows with pending changes
    // stay as they are. Raises (the screen says "No se pudieron buscar los periodos del
    // ejercicio"); the year stays selected.
    void SeleccionarEjercicio(int indice);
    int Seleccionado() const { return m_seleccionado; }

    bool PuedeQuitarEjercicio() const { return m_seleccionado >= 0; }
    bool PuedeAgregarPeriodo() const { return m_seleccionado >= 0; }
    // Only open periods are removed.
    bool PuedeQuitarPeriodo(int indice) const;
    // The year's first period can always be closed; another one while its row is open.
    bool PuedeCerrarPeriodo(int indice) const;
    bool HayCambios() const;

    // The edits. Each raises EValida with the screen's message and then changes nothing.
    // desde and hasta as "mm/yyyy".
    void AgregarEjercicio(const QString &nombre, const QString &desde, const QString &hasta);
    // A new name (the range is not edited here); the year's periods follow it.
    void ModificarEjercicio(int indice, const QString &nombre);
    void QuitarEjercicio(int indice);
    // A period of the selected year.
    void AgregarPeriodo(const QString &nombre, bool cerrado);
    void ModificarPeriodo(int indice, bool cerrado);
    void QuitarPeriodo(int indice);

    // Every pending change in one unit of work; afterwards every row is unchanged and removed
    // rows are gone. Raises (the screen says "No se pudieron grabar las modificaciones a los
    // ejercicios/periodos") and then the rows are as they were.
    void Grabar();

    // The range a new year's dialog starts with: the date's month and the next, "mm/yyyy".
    static std::pair<QString, QString> RangoInicial(const QDate &hoy);
    // EValida "El periodo de comienzo no puede ser posterior al de finalización".
    static void ValidarRango(const QString &desde, const QString &hasta);

private:
    // Merges the stored periods of the year row into the list.
    void LeerPeriodos(int indice);
    int BuscarEjercicio(const QString &nombre) const;
    int BuscarPeriodo(const QString &periodo) const;

    TServicioContabilidad m_servicio;
    QList<TFilaEjercicio> m_ejercicios;
    QList<TFilaPeriodo> m_periodos;
    int m_seleccionado = -1;
};
