import Kelvo

// The Ask Kelvo screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "ask"
}
