#include "app/program.h"
#include "content/bake/shipped_navigation.h"
#include "content/house_navigation.h"

int main(int argc, char** argv) {
    house::useShippedNavigation(house::shippedNavigation());
    return app::runProgram(argc, argv);
}
