#include "engine/platform/RunGame.h"

int main() {
    return RunGame();
}
