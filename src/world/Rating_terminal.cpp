#include "world/Rating_terminal.h"

// A marker: the kiosk's offer is Rating_terminal_offer, beside it on the template.
