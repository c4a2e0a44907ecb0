#pragma once
// "Ejecutando Cierre de Cobranza": the nine stages of the collection closing, each a picture
// (pending, running, done) and a label that turns bold once reached. The worker's end
// (message 1031) closes it; the user cannot.

#include "ui/UDialogoTrabajo.h"

#include <QIcon>
#include <vector>

class QLabel;

// One stage row: starting it marks the previous one done.
struct TAsociacionEtapaControl
{
    int Etapa = 0;
    TAsociacionEtapaControl *Anterior = nullptr;
    QLabel *Imagen = nullptr;
    const QList<QIcon> *Imagenes = nullptr; // 0 pending, 1 running, 2 done
    QLabel *Etiqueta = nullptr;

    void Mostrar(int imagen, bool negrita);
    void Iniciar();
};

class TfrmProgresoCierreCobranza : public TDialogoTrabajo
{
    Q_OBJECT
public:
    explicit TfrmProgresoCierreCobranza(QWidget *padre = nullptr);
    ~TfrmProgresoCierreCobranza() override;

    // Stage n (0-8) starts.
    void Etapa(int n);
    // 0 pending, 1 running, 2 done.
    int EstadoEtapa(int n) const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QList<QIcon> m_imagenes;
    std::vector<TAsociacionEtapaControl> m_etapas;
    std::vector<int> m_estados;
};
