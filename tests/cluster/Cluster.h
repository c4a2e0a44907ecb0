#pragma once
// Three Galera nodes of this test program (scripts/db cluster), started once for all its tests
// and removed at the end, whatever the tests found. Their ports lie 20 above the range that
// scripts/db gives the private server's own cluster, so neither a cluster started by hand nor
// another tree's test collides with them.

#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace cluster {

constexpr int kNodos = 3;

bool HayGalera();
QString PuertoNodo(int nodo);
// The private server's port (scripts/db start), which the tests' databases leave for node 1.
QString PuertoServidorPropio();
// scripts/db cluster …, with this program's ports; answers its output when it fails, nothing
// when it succeeds.
QString Cluster(const QStringList &argumentos);
// What went wrong starting the nodes (empty: they are up and synced).
const QString &Arranque();

// The program's account on the database, through the node given. Reads see every write the
// cluster has committed before them, as a workstation of another office would expect.
std::shared_ptr<CBDAccess> Conexion(const QString &base, int nodo);
// Rows and a checksum of their whole content: equal on two nodes only with the same data.
QString Huella(IBD &bd, const QString &tabla);

} // namespace cluster
