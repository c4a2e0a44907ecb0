#pragma once
// "Depuración": marks as purged the settled items of a range of subjects and accounts up to a
// date, group by group on a worker behind the progress dialog, which can cancel it.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmDepuracion : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmDepuracion(QWidget *padre = nullptr);
    ~TfrmDepuracion() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // Subjects per group of the walk (tests use small groups).
    void AsignarSujetosPorGrupo(int n) { m_sujetosPorGrupo = n; }

    void Depurar();

private:
    enum Limite { DesdeAnalitica = 0, HastaAnalitica, DesdeCuenta, HastaCuenta };
    CMutual &Mutual() const;
    void Habilitar();
    void Buscar(int limite);
    void Marcado(int limite);

    CMutual *m_mutual = nullptr;
    QString m_tipoDepuracion; // TDEP_SALDOCERO
    QString m_codigos[4];
    int m_sujetosPorGrupo = 0;

    QComboBox *cbTipoAnalitica;
    QDateEdit *dtpHastaFecha;
    QCheckBox *chLimite[4];
    QLineEdit *txtLimite[4];
    QPushButton *btnBuscar[4];
    QPushButton *btnDepurar, *btnSalir;
};
