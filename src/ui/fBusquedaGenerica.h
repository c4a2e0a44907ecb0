#pragma once
// Search over the subjects of an analytic type (the default) or over any table, by name or by
// the end of the code; the chosen row's code and description are the result.

#include "core/uMutual.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <memory>

class QTreeWidgetItem;
namespace Ui {
class TfrmBusquedaGenerica;
}

class TfrmBusquedaGenerica : public QDialog
{
    Q_OBJECT
public:
    enum Criterio { PorNombre = 0, PorCodigo = 1 };
    explicit TfrmBusquedaGenerica(QWidget *padre = nullptr);
    ~TfrmBusquedaGenerica() override;

    void AsignarTitulo(const QString &titulo) { setWindowTitle(titulo); }
    void AsignarTipoAnalitica(const QString &tipo) { m_tipoAnalitica = tipo; }
    void ModoTabla(bool tabla) { m_modoTabla = tabla; }
    void AsignarTabla(const QString &tabla) { m_tabla = tabla; }
    void AsignarCampos(const QString &codigo, const QString &descripcion);
    void AgregarCondicion(const QString &columna, const QString &valor);
    const CMutual::TCondiciones &Condiciones() const { return m_condiciones; }
    // The service object searched (by default the run's one).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // Code and description of the chosen row.
    QString ResultadoCodigo() const { return m_codigo; }
    QString ResultadoDescripcion() const { return m_descripcion; }

    QAction *Seleccionar;

public slots:
    // Raises "No se especificaron todos los valores" / "No se especificó un tipo de analítica"
    // when the search is not fully set up.
    void sbSearchClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmBusquedaGenerica> ui;
    void Elegir(QTreeWidgetItem *item);
    QButtonGroup m_criterio;
    CMutual *m_mutual = nullptr;
    QString m_tipoAnalitica;
    bool m_modoTabla = false;
    QString m_tabla, m_campoCodigo, m_campoDescripcion;
    CMutual::TCondiciones m_condiciones;
    std::unique_ptr<CFirstRecSet> m_resultados;
    QString m_codigo, m_descripcion;
};
