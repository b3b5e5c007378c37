import Kelvo

// The Startup Items screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "startup"
}
