pragma Singleton
import QtQuick

// The main window's destinations in sidebar order, with their sections,
// titles, symbols and colours (names of Theme's standard colours).
QtObject {
    readonly property var sections: [
        { title: "Clean", screens: ["home", "photos"] },
        { title: "Insights", screens: ["ask", "predict", "diskMap"] },
        { title: "Manage", screens: ["apps", "startup", "history"] },
        { title: "About", screens: ["safety"] }
    ]

    readonly property var rows: ({
        home: { title: "Smart Scan", symbol: "sparkles", color: "blue" },
        photos: { title: "Smart Photos", symbol: "photo.stack.fill", color: "pink" },
        ask: { title: "Ask Kelvo", symbol: "bubble.left.and.text.bubble.right.fill", color: "purple" },
        predict: { title: "Predict", symbol: "chart.line.uptrend.xyaxis", color: "orange" },
        diskMap: { title: "Disk Map", symbol: "square.grid.3x3.fill", color: "teal" },
        apps: { title: "Applications", symbol: "app.badge.fill", color: "indigo" },
        startup: { title: "Startup Items", symbol: "power.circle.fill", color: "red" },
        history: { title: "History", symbol: "clock.arrow.circlepath", color: "green" },
        safety: { title: "How Kelvo Works", symbol: "checkmark.shield.fill", color: "mint" }
    })

    // The sidebar from top to bottom: a section header ({ header }) before
    // its rows ({ screen }).
    readonly property var entries: {
        const out = []
        for (const section of sections) {
            out.push({ header: section.title, screen: "" })
            for (const screen of section.screens) out.push({ header: "", screen: screen })
        }
        return out
    }

    // Every destination's raw value, in sidebar order.
    readonly property var all: ["home", "photos", "ask", "predict", "diskMap", "apps", "startup", "history", "safety"]

    function title(screen: string): string {
        return rows[screen] ? rows[screen].title : ""
    }
}
