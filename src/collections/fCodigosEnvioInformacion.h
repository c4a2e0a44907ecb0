#pragma once
// "Códigos para Envío de Información": an employer's active members with their collection code,
// three ad hoc amounts and the approved amount, edited in a grid and saved together.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <array>
#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

class TfrmCodigosEnvioInformacion : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCodigosEnvioInformacion(QWidget *padre = nullptr);
    ~TfrmCodigosEnvioInformacion() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // What a row holds besides its cells.
    struct TFila
    {
        QString socio;
        QString codigo;
        std::array<Currency, 3> importes;
        Currency aprobado;
        bool cambiada = false;
    };
    const std::vector<TFila> &Filas() const { return m_filas; }

    QComboBox *cbDependencia = nullptr;
    QPushButton *btnBuscar = nullptr;
    QTableWidget *sgSocios = nullptr;
    QPushButton *btnGrabar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    CMutual &Mutual() const;
    void BuscarSocios();
    void CeldaEditada(int fila, int columna);
    void Grabar();
    void Cancelar();
    void MostrarFila(int fila);

    CMutual *m_mutual = nullptr;
    std::vector<TFila> m_filas;
    bool m_llenando = false;
};
