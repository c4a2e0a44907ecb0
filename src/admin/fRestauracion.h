/*
 * Declares the purge-restoration form. Preparar readies it from its arguments, and AsignarMutual
 * supplies the CMutual behind Mutual(). Cargar fills lvDepuraciones, and Seleccionada fills the
 * two parameter panels for the chosen row. Descripcion pairs a key with a reader function, with
 * m_descripciones as a key-to-text table beside it.
 */
#pragma once
// "Restauración": the purges done, newest first, with their parameters; one in force is
// undone on a worker behind a message window.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

class TfrmRestauracion : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmRestauracion(QWidget *padre = nullptr);
    ~TfrmRestauracion() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    void Restaurar();

private:
    CMutual &Mutual() const;
    bool Cargar();
    void Seleccionada();
    QString Descripcion(const QString &clave, const std::function<QString()> &leer);

    // Stays null until AsignarMutual is called.
    CMutual *m_mutual = nullptr;
    QHash<QString, QString> m_descripciones;

    QTreeWidget *lvDepuraciones;
    QGroupBox *gbParametros;
    QWidget *pnlSaldoCero, *pnlConSaldo;
    QLabel *lblTipo, *lblDesdeAnalitica, *lblHastaAnalitica, *lblDesdeCuenta, *lblHastaCuenta,
        *lblHastaFecha;
    QLabel *lblTipoCS, *lblAnaliticaCS, *lblCuentaCS, *lblComprobanteCS, *lblHastaFechaCS;
    QPushButton *btnRestaurar, *btnSalir;
};
