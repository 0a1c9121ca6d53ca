// Links the player's libraries and does nothing: the floor of the start-up budget.
#include "host/player.h"

int main(int argc, char**) {
    if (argc > 5) vantor::RequestPlayerQuit();  // keeps the libraries linked
    return 0;
}
