import Kelvo

// The How Kelvo Works page; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "safety"
}
