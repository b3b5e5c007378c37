import Kelvo

// The History screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "history"
}
