#pragma once
// "Anulación y Baja de Comprobantes": finds the vouchers that may be dropped (on a worker,
// the screen disabled meanwhile), refuses while other vouchers depend on the chosen one, shows
// the derived vouchers that go with it, and drops it on "&Confirmar".

#include "accounting/UAnulacionBajaComprob.h"
#include "ui/UNewForm.h"

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmAnulacionBajaComprob : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmAnulacionBajaComprob(QWidget *padre = nullptr);
    ~TfrmAnulacionBajaComprob() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // True while the search worker runs.
    bool Buscando() const { return bool(m_hilo); }

    void BuscarComprobantes();
    void Borrar();
    void Detalle(QTreeWidget *lista);

signals:
    // The search ended and its rows are in the list.
    void BusquedaTerminada();

public slots:
    // Escape waits for the search too.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    CMutual &Mutual() const;
    void Habilitar();
    void Seleccionada();
    void AgregarFila(const TComprobanteBaja &c);
    void FinBusqueda();
    void Confirmar();
    void ModoConfirmar(bool confirmar);

    CMutual *m_mutual = nullptr;
    std::unique_ptr<TAnulacionBajaComprob> m_unidad;
    std::unique_ptr<TAnulacionBajaComprob::TWorkerThread> m_hilo;
    bool m_confirmar = false;
    QString m_aBorrar;

    QComboBox *cbTipo;
    QRadioButton *rbHabilitados, *rbTodos;
    QPushButton *btnBuscar, *btnBorrar, *btnSalir;
    QTreeWidget *lvComprobantes, *lvDerivados;
    QLabel *lblLeyenda;
    QMenu *mnuDetalle;
    QAction *acDetalle;
    QTreeWidget *m_listaMenu = nullptr;
};
