#pragma once
// Makes the treasury's controllers known by their class names: the four assignments of means
// of collection and payment.

void RegistrarTesoreria();
