// Peer for the save-file interop tests: the platform formatter as a black box, on the game's record types.
//   write DIR        writes every case as DIR/<case>.sav with the JSON of its content as DIR/<case>.json
//   dump FILE        reads FILE with the formatter and prints its content as JSON (exit 1 with the error)
//   bench FILE N     times N reads and N writes of FILE and prints microseconds per operation
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Velmora.Utilities;

#if NEXT_BUILD
// Another build of the game: its library has another name and version.
[assembly: AssemblyVersion("2.3.0.0")]
#else
[assembly: AssemblyVersion("1.0.0.0")]
#endif

namespace Velmora.Utilities {
[Serializable]
public class SerializableVector3 {
    public float x;
    public float y;
    public float z;
    public SerializableVector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
}
}

public class PlayerMovement {
    [Serializable]
    public struct MovementSaveData {
        public SerializableVector3 position;
        public SerializableVector3 rotation;
    }
}

public class EntityUnlocker {
    [Serializable]
    public struct SaveData {
        public bool discovered;
        public int remainingPrice;
    }
}

public class OfficeHRUI {
    [Serializable]
    public struct OfficeHRData {
        public int currentSpeedUpgradeIndex;
        public int currentCapacityUpgradeIndex;
        public int currentCountUpgradeIndex;
    }
}

public class OfficeUpgradeUI {
    [Serializable]
    public struct OfficeUpgradeData {
        public int currentSpeedUpgradeIndex;
        public int currentCapacityUpgradeIndex;
        public int currentPriceUpgradeIndex;
    }
}

// A later version's component with a record this game does not register.
public class NewThing {
    [Serializable]
    public struct NewData {
        public int level;
        public string label;
        public SerializableVector3 spot;
        public Inner inner;
    }

    [Serializable]
    public class Inner {
        public bool on;
        public float[] weights;
    }
}

public static class SaveInterop {
    static PlayerMovement.MovementSaveData Movement(float px, float py, float pz, float ry) {
        return new PlayerMovement.MovementSaveData {
            position = new SerializableVector3(px, py, pz), rotation = new SerializableVector3(0f, ry, 0f)
        };
    }

    static EntityUnlocker.SaveData Unlocker(bool d, int p) {
        return new EntityUnlocker.SaveData { discovered = d, remainingPrice = p };
    }

    static Dictionary<string, object> Entity(Dictionary<string, object> root, string id) {
        object e;
        if (!root.TryGetValue(id, out e)) { e = new Dictionary<string, object>(); root[id] = e; }
        return (Dictionary<string, object>)e;
    }

    // Same content as the C++ sample of a played shop.
    static Dictionary<string, object> FullGame() {
        var root = new Dictionary<string, object>();
        Entity(root, "player")["PlayerMovement"] = Movement(3.25f, 0f, -7.5f, 90f);
        Entity(root, "player")["Velmora.Currency.CurrencyManager"] = 1234;
        for (int i = 0; i < 4; ++i) Entity(root, "money-" + i)["MoneyZone"] = 5 * i;
        for (int i = 0; i < 6; ++i) Entity(root, "unlock-" + i)["EntityUnlocker"] = Unlocker(i < 4, i * 50);
        Entity(root, "office-hr")["OfficeHRUI"] = new OfficeHRUI.OfficeHRData {
            currentSpeedUpgradeIndex = 1, currentCapacityUpgradeIndex = 2, currentCountUpgradeIndex = 3
        };
        Entity(root, "office-upgrade")["OfficeUpgradeUI"] = new OfficeUpgradeUI.OfficeUpgradeData {
            currentSpeedUpgradeIndex = 2, currentCapacityUpgradeIndex = 1, currentPriceUpgradeIndex = 4
        };
        Entity(root, "tutorial")["TutorialManager"] = 7;
        Entity(root, "store")["Velmora.Store.StoreUI"] = new List<string> { "hat-red", "apron-blue", "mug-gold" };
        return root;
    }

    static Dictionary<string, object> Large(int entities) {
        var root = FullGame();
        int extra = entities - root.Count;
        for (int i = 0; i < extra; ++i) {
            var e = Entity(root, "entity-" + i);
            switch (i % 3) {
            case 0: e["MoneyZone"] = i; break;
            case 1: e["EntityUnlocker"] = Unlocker(i % 2 == 0, i); break;
            default: e["PlayerMovement"] = Movement(i * 0.5f, 1f, -i * 0.25f, i * 1.5f); break;
            }
        }
        return root;
    }

    // A save from a later version: the played shop plus records of a type this game does not know, under a
    // key it does not know and under one it knows (a state whose kind changed).
    static Dictionary<string, object> Newer() {
        var root = FullGame();
        var inner = new NewThing.Inner { on = true, weights = new float[] { 0.25f, 0.5f, 8f } };
        Entity(root, "newer")["NewThing"] = new NewThing.NewData {
            level = 3, label = "espresso bar", spot = new SerializableVector3(1.5f, 0f, -2f), inner = inner
        };
        Entity(root, "tutorial")["TutorialManager"] = new NewThing.NewData { level = 9, inner = inner };
        return root;
    }

    static Dictionary<string, object> Edges() {
        var root = new Dictionary<string, object>();
        var shared = new SerializableVector3(float.NaN, -0f, float.PositiveInfinity);
        Entity(root, "shared-vector")["PlayerMovement"] =
            new PlayerMovement.MovementSaveData { position = shared, rotation = shared };
        Entity(root, "extreme")["PlayerMovement"] = new PlayerMovement.MovementSaveData {
            position = new SerializableVector3(float.Epsilon, float.NegativeInfinity, float.MaxValue),
            rotation = new SerializableVector3(float.MinValue, 1e-38f, 0.1f)
        };
        Entity(root, "null-members")["PlayerMovement"] = new PlayerMovement.MovementSaveData();
        Entity(root, "ints")["MoneyZone"] = int.MinValue;
        Entity(root, "ints")["TutorialManager"] = int.MaxValue;
        Entity(root, "ints")["Velmora.Currency.CurrencyManager"] = -1;
        Entity(root, "ints")["EntityUnlocker"] = Unlocker(false, int.MinValue);
        Entity(root, "ints")["OfficeHRUI"] = new OfficeHRUI.OfficeHRData {
            currentSpeedUpgradeIndex = int.MaxValue, currentCapacityUpgradeIndex = -1, currentCountUpgradeIndex = 0
        };
        Entity(root, "ünïcødé-日本-🙂")["Velmora.Store.StoreUI"] = new List<string> { "☕", "ü" };
        var spare = new List<string>(10) { "a", null, "b" };
        spare.Add(new string('x', 128));
        spare.Add(new string('y', 20000));
        spare.Add(new string('é', 9000)); // 18000 bytes of UTF-8
        Entity(root, new string('k', 200))["Velmora.Store.StoreUI"] = spare;
        var cleared = new List<string> { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
        cleared.Clear();
        Entity(root, "cleared")["Velmora.Store.StoreUI"] = cleared;
        Entity(root, "empty-a")["Velmora.Store.StoreUI"] = new List<string>();
        Entity(root, "empty-b")["Velmora.Store.StoreUI"] = new List<string>();
        var nulls = new List<string>();
        for (int i = 0; i < 300; ++i) nulls.Add(null);
        nulls.Add("last");
        Entity(root, "null-runs")["Velmora.Store.StoreUI"] = nulls;
        Entity(root, "no-components");
        return root;
    }

    // ---- JSON in the save tools' shape ----

    static string Str(string s) {
        var b = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"') b.Append("\\\"");
            else if (c == '\\') b.Append("\\\\");
            else if (c < 0x20) b.AppendFormat("\\u{0:x4}", (int)c);
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    static string Float(float f) {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        if (f == 0f) return BitConverter.ToInt32(BitConverter.GetBytes(f), 0) < 0 ? "-0.0" : "0.0";
        for (int p = 1; p <= 9; ++p) {
            string s = f.ToString("G" + p, CultureInfo.InvariantCulture);
            if ((float)double.Parse(s, CultureInfo.InvariantCulture) == f) return s.Contains(".") || s.Contains("E") ? s : s + ".0";
        }
        return f.ToString("R", CultureInfo.InvariantCulture);
    }

    static string Vector(SerializableVector3 v) {
        if (v == null) return "null";
        return "{\"$type\":\"Velmora.Utilities.SerializableVector3\",\"x\":" + Float(v.x) + ",\"y\":" + Float(v.y) +
               ",\"z\":" + Float(v.z) + "}";
    }

    static string State(object o) {
        if (o is int) return ((int)o).ToString(CultureInfo.InvariantCulture);
        if (o is List<string>) {
            var parts = new List<string>();
            foreach (var s in (List<string>)o) parts.Add(s == null ? "null" : Str(s));
            return "[" + string.Join(",", parts) + "]";
        }
        if (o is PlayerMovement.MovementSaveData) {
            var m = (PlayerMovement.MovementSaveData)o;
            return "{\"$type\":\"PlayerMovement+MovementSaveData\",\"position\":" + Vector(m.position) +
                   ",\"rotation\":" + Vector(m.rotation) + "}";
        }
        if (o is EntityUnlocker.SaveData) {
            var u = (EntityUnlocker.SaveData)o;
            return "{\"$type\":\"EntityUnlocker+SaveData\",\"discovered\":" + (u.discovered ? "true" : "false") +
                   ",\"remainingPrice\":" + u.remainingPrice + "}";
        }
        if (o is OfficeHRUI.OfficeHRData) {
            var h = (OfficeHRUI.OfficeHRData)o;
            return "{\"$type\":\"OfficeHRUI+OfficeHRData\",\"currentSpeedUpgradeIndex\":" + h.currentSpeedUpgradeIndex +
                   ",\"currentCapacityUpgradeIndex\":" + h.currentCapacityUpgradeIndex +
                   ",\"currentCountUpgradeIndex\":" + h.currentCountUpgradeIndex + "}";
        }
        if (o is OfficeUpgradeUI.OfficeUpgradeData) {
            var u = (OfficeUpgradeUI.OfficeUpgradeData)o;
            return "{\"$type\":\"OfficeUpgradeUI+OfficeUpgradeData\",\"currentSpeedUpgradeIndex\":" +
                   u.currentSpeedUpgradeIndex + ",\"currentCapacityUpgradeIndex\":" + u.currentCapacityUpgradeIndex +
                   ",\"currentPriceUpgradeIndex\":" + u.currentPriceUpgradeIndex + "}";
        }
        if (o is NewThing.NewData) {
            var n = (NewThing.NewData)o;
            string inner = "null";
            if (n.inner != null) {
                var w = new List<string>();
                if (n.inner.weights != null) foreach (var f in n.inner.weights) w.Add(Float(f));
                inner = "{\"$type\":\"NewThing+Inner\",\"on\":" + (n.inner.on ? "true" : "false") + ",\"weights\":" +
                        (n.inner.weights == null ? "null" : "[" + string.Join(",", w) + "]") + "}";
            }
            return "{\"$type\":\"NewThing+NewData\",\"level\":" + n.level + ",\"label\":" +
                   (n.label == null ? "null" : Str(n.label)) + ",\"spot\":" + Vector(n.spot) + ",\"inner\":" + inner + "}";
        }
        throw new InvalidDataException("unexpected state of type " + (o == null ? "null" : o.GetType().FullName));
    }

    static string Json(object rootObject) {
        var root = (Dictionary<string, object>)rootObject;
        var b = new StringBuilder("{");
        bool first = true;
        foreach (var e in root) {
            if (!first) b.Append(',');
            first = false;
            b.Append(Str(e.Key)).Append(":{");
            bool firstC = true;
            foreach (var c in (Dictionary<string, object>)e.Value) {
                if (!firstC) b.Append(',');
                firstC = false;
                b.Append(Str(c.Key)).Append(':').Append(State(c.Value));
            }
            b.Append('}');
        }
        return b.Append('}').ToString();
    }

    static void Write(string path, object root) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, root);
    }

    static object Read(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    public static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "write") {
                var cases = new Dictionary<string, object> {
                    { "full", FullGame() }, { "edges", Edges() }, { "empty", new Dictionary<string, object>() },
                    { "large", Large(500) }, { "newer", Newer() }
                };
                foreach (var c in cases) {
                    Write(Path.Combine(args[1], c.Key + ".sav"), c.Value);
                    File.WriteAllText(Path.Combine(args[1], c.Key + ".json"), Json(c.Value), new UTF8Encoding(false));
                }
                return 0;
            }
            if (args.Length == 2 && args[0] == "dump") {
                var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                stdout.Write(Json(Read(args[1])));
                stdout.Flush();
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench") {
                int n = int.Parse(args[2], CultureInfo.InvariantCulture);
                byte[] bytes = File.ReadAllBytes(args[1]);
                var bf = new BinaryFormatter();
                object root = bf.Deserialize(new MemoryStream(bytes));
                for (int i = 0; i < 20; ++i) bf.Deserialize(new MemoryStream(bytes));
                var sw = Stopwatch.StartNew();
                for (int i = 0; i < n; ++i) bf.Deserialize(new MemoryStream(bytes));
                double read = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
                sw.Restart();
                for (int i = 0; i < n; ++i) bf.Serialize(new MemoryStream(), root);
                double write = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
                Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0} bytes={1} read_us={2:F2} write_us={3:F2}",
                                                Path.GetFileName(args[1]), bytes.Length, read, write));
                return 0;
            }
            Console.Error.WriteLine("usage: write DIR | dump FILE | bench FILE N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
