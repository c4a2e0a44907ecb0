#pragma once
// The workstation's configuration: the installation place (prefix of every new code), the
// branch number and the installation's description.

#include "admin/UEdicionAdmin.h"
#include "admin/fBaseAdmin.h"

#include <memory>

class QLineEdit;

class TfrmConfiguracion : public TfrmBaseAdmin
{
    Q_OBJECT
public:
    explicit TfrmConfiguracion(QWidget *padre = nullptr);
    ~TfrmConfiguracion() override;
    bool Preparar(const QStringList &argumentos) override;

public slots:
    void GrabarClick();
    void CancelarClick();

private:
    void Leer();

    std::unique_ptr<TEdicionConfiguracion> m_edicion;
    QLineEdit *m_lugar = nullptr;
    QLineEdit *m_sucursal = nullptr;
    QLineEdit *m_descripcion = nullptr;
};
