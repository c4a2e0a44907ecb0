#pragma once
// The eight categories of the main window, each with its option table in list order.

#include "shell/UCategory.h"

class TCategoriaSocio : public TCategory
{
public:
    explicit TCategoriaSocio(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
    // Options listed only while no member is selected or the selected one has not left.
    static bool SoloSocioVigente(int idForm);

protected:
    bool OpcionVisible(const TOpcion &opcion) const override;
};

class TCategoriaCobranzas : public TCategory
{
public:
    explicit TCategoriaCobranzas(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
};

class TCategoriaTesoreria : public TCategory
{
public:
    explicit TCategoriaTesoreria(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
};

class TCategoriaCierre : public TCategory
{
public:
    explicit TCategoriaCierre(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
};

class TCategoriaContabilidad : public TCategory
{
public:
    explicit TCategoriaContabilidad(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
};

class TCategoriaProveedores : public TCategory
{
public:
    explicit TCategoriaProveedores(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
};

class TCategoriaTablas : public TCategory
{
public:
    explicit TCategoriaTablas(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();

protected:
    QStringList ArgumentosOpcion(const TOpcion &opcion) override;
};

class TCategoriaSistema : public TCategory
{
public:
    enum { IdCambioPassword = 46 };
    explicit TCategoriaSistema(QWidget *ventana = nullptr);
    static QList<TOpcion> Tabla();
    void EjecutarOpcion(QTreeWidget *sender) override;
};

class TCategoryFactory
{
public:
    // A new category (owned by the caller) with its forms parented to ventana;
    // ECategoryError "No existe la categoría <name>" for any other name.
    static TCategory *Create(const QString &nombre, QWidget *ventana = nullptr);
};
