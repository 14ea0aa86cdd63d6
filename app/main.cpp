#include "app/program.h"
#include "content/bake/shipped_navigation.h"
#include "content/house/house_navigation.h"
#include "engine/platform/malloc_arenas.h"

int main(int argc, char** argv) {
    eng::useFewMallocArenas();
    house::useShippedNavigation(house::shippedNavigation());
    return app::runProgram(argc, argv);
}
