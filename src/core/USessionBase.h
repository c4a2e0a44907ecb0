#pragma once
// What the service object and the business areas know of the logged-in user and the
// workstation. The shell's TSession fills it at login; tests fill it directly.

#include <QString>
#include <QStringList>

class TSessionBase
{
public:
    virtual ~TSessionBase() = default;

    const QString &CodUsuario() const { return m_codUsuario; }
    const QString &NombreCorto() const { return m_nombreCorto; }
    int Nivel() const { return m_nivel; }
    bool Logueado() const { return m_logueado; }
    double PorcentajePlus() const { return m_plus; }
    const QStringList &Dependencias() const { return m_dependencias; }
    // The computer name, "-", and the workstation suffix of the settings.
    virtual QString IdentificadorEquipo() const { return m_identificadorEquipo; }

    void AsignarDependencias(const QStringList &deps) { m_dependencias = deps; }
    bool TieneDependencia(const QString &descripcion) const
    {
        return !m_dependencias.isEmpty() && m_dependencias.contains(descripcion);
    }

    // For start-up and tests: the user as login leaves it.
    void AsignarUsuario(const QString &cod, const QString &nombreCorto, int nivel, double plus)
    {
        m_codUsuario = cod;
        m_nombreCorto = nombreCorto;
        m_nivel = nivel;
        m_plus = plus;
        m_logueado = true;
    }
    void AsignarIdentificadorEquipo(const QString &id) { m_identificadorEquipo = id; }

protected:
    QString m_codUsuario;
    QString m_nombreCorto;
    int m_nivel = 255;
    bool m_logueado = false;
    double m_plus = 0;
    QStringList m_dependencias;
    QString m_identificadorEquipo;
};
