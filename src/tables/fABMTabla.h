#pragma once
// The one maintenance form of the catalogue tables. Each form is laid out from its table of
// fields (label, column, kind of editor, group and tab) instead of a layout file of its own: the
// twelve forms differ only in those fields and in a few rules their subclasses add. The rules
// shared by all live in TEdicionTabla; the form copies its fields in and shows what it answers.
// A form of several tables (countries, provinces, localities) shows one tab per table.

#include "tables/UEdicionTabla.h"
#include "tables/fBaseTablas.h"

#include <QHash>
#include <functional>
#include <memory>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

enum class TEditorCampo {
    Linea,   // QLineEdit
    Fecha,   // QLineEdit with a dd/mm/yyyy mask
    Casilla, // QCheckBox: "1" / "0"
    Lista,   // QComboBox of the column's options
    Radios,  // QGroupBox of one QRadioButton per option
    Carpeta, // QLineEdit and a "..." that opens the folder chooser
};

struct TCampoForm
{
    QString columna;
    QString etiqueta;
    TEditorCampo editor = TEditorCampo::Linea;
    QString nombre; // the control's objectName
    int largo = 0;  // maximum length of a line (0: none)
    QString grupo;  // the group box it sits in ("": none)
    QString pestania;
    // Linea: a validator's pattern; Carpeta: the chooser's title.
    QString extra;
    // A "..." that opens this option form (by class) and reads the list again afterwards.
    QString abrirForm;
    QString argumentoForm;
    bool derecha = false; // right-aligned
};

struct TPaginaABM
{
    TTablaRef tabla;
    QString titulo;       // the tab's caption (several tables)
    QString noListo;      // "No se pudieron buscar ..."
    QString noEncontrado; // "No se encontró ... %1"
    QString noLeido;      // "No se pudo buscar ..."
    QList<TCampoForm> campos;
    QHash<QString, QString> noCargadas; // by column: "No se pudieron buscar ..." of its list
};

class TfrmABMTabla : public TfrmBaseTablas
{
    Q_OBJECT
public:
    TfrmABMTabla(const QString &caption, QList<TPaginaABM> paginas, QWidget *padre = nullptr);

    // The first argument chooses the tab of a form of several tables (a non-number: the first).
    bool Preparar(const QStringList &argumentos) override;
    TEdicionTabla *Edicion() const;

public slots:
    void NuevoClick();
    void GrabarClick();
    void CancelarClick();

protected:
    // What the subclasses add: an edit in progress kept before a save; values beyond the
    // fields; what else shows a record just shown; a field the user changed.
    virtual void AntesDeGrabar() {}
    virtual void Completar(TValores &) const {}
    virtual void AlMostrar(const TValores &) {}
    virtual void AlCambiar(const QString &) {}
    QWidget *Editor(const QString &columna) const;
    QFormLayout *Grupo(const QString &nombre) const;
    TValores Campos() const;
    void MostrarCampo(const QString &columna, const QString &valor);
    void ActualizarAcciones();
    int Pagina() const { return m_pagina; }

private:
    void Construir();
    QWidget *CrearEditor(const TCampoForm &c, TTablaRef tabla, QWidget *padre);
    void ElegirPagina(int pagina);
    void CargarListas();
    void LlenarOpciones(const TCampoForm &c);
    void LlenarLista();
    void MostrarCampos(const TValores &v);
    void SeleccionCambiada();
    // Shows a record read again, telling what went wrong with it.
    void MostrarLeido(const std::function<TValores()> &leer);
    void AbrirFormDe(const TCampoForm &c);
    const TPaginaABM &PaginaActual() const { return m_paginas[m_pagina]; }

    QList<TPaginaABM> m_paginas;
    QList<std::shared_ptr<TEdicionTabla>> m_ediciones;
    int m_pagina = 0;
    bool m_llenando = false; // the form fills its controls: their signals are not the user's

    QTabBar *m_pestanias = nullptr;
    QStackedWidget *m_paginasCampos = nullptr;
    QTreeWidget *m_lista = nullptr;
    QLabel *m_nuevo = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QPushButton *m_btnNuevo = nullptr;
    QPushButton *m_btnGrabar = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    QPushButton *m_btnEliminar = nullptr;
    QHash<QString, QWidget *> m_editores; // of the current page's table, by column
    QList<QHash<QString, QWidget *>> m_editoresPagina;
    QHash<QString, QFormLayout *> m_grupos;
};
