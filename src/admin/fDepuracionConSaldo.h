#pragma once
// "Depuración con Saldo": for one subject and one account whose lines up to a date do not add
// up to zero, books a voucher that closes the balance at the date and reopens it the next day,
// and marks everything up to the date. The balance shown is computed by "Calcular saldo" and
// forgotten on any change of what it was computed for.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmDepuracionConSaldo : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmDepuracionConSaldo(QWidget *padre = nullptr);
    ~TfrmDepuracionConSaldo() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // What the two searches would choose (tests and the searches themselves).
    void AsignarAnalitica(const QString &codigo, const QString &descripcion);
    void AsignarCuenta(const QString &codigo, const QString &descripcion);

    void CalcularSaldo();
    void Depurar();

private:
    CMutual &Mutual() const;
    void OlvidarSaldo();
    void Habilitar();
    void BuscarAnalitica();
    void BuscarCuenta();

    CMutual *m_mutual = nullptr;
    QString m_tipoDepuracion; // TDEP_SALDODISTCERO
    QString m_analitica, m_cuenta;
    Currency m_saldo;

    QComboBox *cbTipoAnalitica;
    QDateEdit *dtpHastaFecha, *dtpFechaContable;
    QLineEdit *txtAnalitica, *txtCuentaContable, *txtSaldo;
    QPushButton *btnBuscarAnalitica, *btnBuscarCuenta, *btnCalcularSaldo, *btnDepurar, *btnSalir;
};
