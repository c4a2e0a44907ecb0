#pragma once
// Makes the treasury's controllers known by their class names (the four assignments of means
// of collection and payment) and its forms: the cheque emission, annulment and listing, and the
// checkbooks.

void RegistrarTesoreria();
