#pragma once
// The rules every single-table maintenance form follows, without widgets: the list of the
// table's records, the mode (a new record being typed, or the selected one shown), what "Nuevo"
// and "Grabar" need, and each save through the generic service. Records are never deleted
// here. Failures are raised as the service gave them; the form puts its own "No se pudo ..."
// before them.

#include "tables/UTablasReferencia.h"

#include <QList>

// A record the list shows that is no longer there; the message is the form's not-found text.
ORBELIA_EXCEPCION(ERegistroNoEncontrado, ETablaReferencia);

enum class TModoABM { Alta, Modificacion };

struct TFilaLista
{
    QString codigo;
    QString descripcion;
};

class TEdicionTabla
{
public:
    // noEncontrado: the form's "No se encontró ... %1".
    TEdicionTabla(CMutual &mutual, TTablaRef tabla, QString noEncontrado);

    const TTablaReferencia &Tabla() const { return m_tabla; }
    TServicioTablas &Servicio() { return m_servicio; }

    // The options of a column that chooses among the records of another table, read again.
    void CargarOpciones(const QString &columna);
    // The options the form offers for a column (empty for other kinds).
    QList<TOpcionValor> OpcionesDe(const QString &columna) const;
    // Lists the records, nothing selected, mode modificación.
    void Preparar();
    void Listar();
    const QList<TFilaLista> &Filas() const { return m_filas; }
    int Seleccion() const { return m_seleccion; }
    TModoABM Modo() const { return m_modo; }

    // Selects a record (-1: none) and reads it again: what the fields show. A record no longer
    // there raises ERegistroNoEncontrado. Avisos() then lists the stored codes the lists lack.
    TValores Seleccionar(int indice);
    const QStringList &Avisos() const { return m_avisos; }
    // A new record: nothing selected, empty fields (the fixed first option of a list chosen).
    TValores Nuevo();
    // Back to modificación with the selected record read again (or empty fields).
    TValores Cancelar();

    bool PuedeNuevo() const { return m_modo != TModoABM::Alta; }
    // The required fields are filled and, in modificación, a record is shown.
    bool PuedeGrabar(const TValores &valores) const;
    bool PuedeEliminar() const { return false; }

    // Alta: inserts, lists the new record and returns its values (new code included); the
    // form is then in modificación with nothing selected, also after a failure. Modificación:
    // updates the shown record and refreshes its row.
    TValores Grabar(const TValores &valores);

private:
    TValores Mostrados(const TValores &almacenados);
    int IndiceDe(const QString &codigo) const;
    // The record shown as stored now, after a save.
    void LeerDeNuevo();

    TServicioTablas m_servicio;
    const TTablaReferencia &m_tabla;
    QString m_noEncontrado;
    QHash<QString, QList<TOpcionValor>> m_opciones;
    QList<TFilaLista> m_filas;
    int m_seleccion = -1;
    TModoABM m_modo = TModoABM::Modificacion;
    QString m_codigo; // of the record shown (empty: none)
    TValores m_leido; // the record shown as stored, for the update's check
    QStringList m_avisos;
};
