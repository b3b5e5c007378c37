import Kelvo

// The Applications screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "apps"
}
