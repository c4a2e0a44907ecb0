#pragma once
// "Detalle de saldos": the current-account statement of one analytic account in one ledger
// account, opened from the balance screen with its eight parameters. The rules live in
// TDetalleSaldos; the form shows its rows, passes "Desde" and the two toggles to it, and prints
// its report. A right-button press on a row shows the row's detail in a small frameless window
// that holds a button for the voucher's information.

#include "reports/UDetalleSaldos.h"
#include "ui/UNewForm.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
namespace Ui {
class TfrmSaldoDetalle;
}

// The hint of a statement row: its text and the button "Más detalle..." (shown only while the
// program has a voucher information window to open). A press outside it closes it.
class TVentanaDetalle : public QWidget
{
    Q_OBJECT
public:
    explicit TVentanaDetalle(QWidget *padre = nullptr);
    void Mostrar(const QString &texto, const QString &idComprob, const QPoint &donde);
    QString Texto() const;
    QPushButton *Boton() const { return m_boton; }

signals:
    void VerComprobante(const QString &idComprob);

private:
    QLabel *m_texto;
    QPushButton *m_boton;
    QString m_idComprob;
};

class TfrmSaldoDetalle : public TNewForm
{
    Q_OBJECT
public:
    // The voucher information window, when the program has one: it is opened for the voucher of
    // a row from the row's hint. Unset, the hint has no button.
    static std::function<void(QWidget *padre, const QString &idComprob)> InformacionComprobante;

    explicit TfrmSaldoDetalle(QWidget *padre = nullptr);
    ~TfrmSaldoDetalle() override;

    // The eight parameters of TParametrosDetalle; EFormcalcular "El form no fue parametrizado
    // correctamente" when they are not all there.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // The service object it reads (the run's one when none was given).
    CMutual &Mutual() const;
    const TDetalleSaldos *Detalle() const { return m_detalle.get(); }
    TVentanaDetalle *VentanaDetalle() const { return m_ventana; }

public slots:
    void CanceladosClick();
    void AplicacionClick();
    void ImprimirClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Cargar();
    void LlenarLista();
    void ActualizarBotones();
    void DesdeCambiado(const QString &nuevo, const QString &anterior);
    void DesdeInvalido(const QString &texto);

    std::unique_ptr<Ui::TfrmSaldoDetalle> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TDetalleSaldos> m_detalle;
    TVentanaDetalle *m_ventana;
};
